// The SDL2 backend: the Win32 window mirrored as an SDL window, the device's
// frames shown full screen on the desktop, scaled with their aspect kept, one
// per tick of an emulated 60 Hz retrace, and SDL's keyboard and window events
// turned into window messages.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/backend/frame_convert.h"
#include "platform/backend/retrace_pacer.h"
#include "platform/sdl/key_map.h"
#include "platform/win32/input.h"

namespace platform::sdl {
namespace {

// Set while the program loads, before main: the start for "time to the
// first frame" in the presentation statistics.
const RetracePacer::Clock::time_point kProgramStart = RetracePacer::Clock::now();

// Where the frame goes in an output of the given size: as large as fits,
// centred, the bars left black.
SDL_Rect Letterbox(int outputWidth, int outputHeight, int frameWidth, int frameHeight) {
    SDL_Rect target{0, 0, outputWidth, outputHeight};
    if (frameWidth <= 0 || frameHeight <= 0) return target;
    const long long wide = static_cast<long long>(outputWidth) * frameHeight;
    const long long tall = static_cast<long long>(outputHeight) * frameWidth;
    if (wide > tall) {
        target.w = static_cast<int>(tall / frameHeight);
    } else {
        target.h = static_cast<int>(wide / frameWidth);
    }
    target.x = (outputWidth - target.w) / 2;
    target.y = (outputHeight - target.h) / 2;
    return target;
}

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        ClosePresentation();
        DestroyMirror();
        if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    bool ScreenSize(int* width, int* height) override {
        *width = *height = 0;
        if (!EnsureVideo()) return false;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
        *width = mode.w;
        *height = mode.h;
        return true;
    }

    // Any size is presented scaled, so the adapter offers the common ones.
    std::vector<D3DDISPLAYMODE> DisplayModes() override { return StandardDisplayModes(); }

    void WindowCreated(HWND handle, const char* caption, int width, int height) override {
        if (window_ != nullptr || !EnsureVideo()) return;  // one window is mirrored
        window_ =
            SDL_CreateWindow(caption, 0, 0, width > 0 ? width : 800, height > 0 ? height : 600,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            std::fprintf(stderr, "tarvisk: cannot open a window (SDL: %s)\n", SDL_GetError());
            return;
        }
        handle_ = handle;
    }

    void WindowShown(HWND handle) override {
        if (window_ == nullptr || handle != handle_) return;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }

    void WindowDestroyed(HWND handle) override {
        if (handle == handle_) DestroyMirror();
    }

    bool OpenPresentation(HWND handle, int width, int height, std::string* why) override {
        if (!EnsureVideo()) return Fail(why, videoError_);
        if (window_ == nullptr || handle != handle_)
            return Fail(why, "the device window is not a window that is shown");
        ClosePresentation();

        // Full screen on the desktop's own mode: the screen mode never changes.
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr)
            return Fail(why, std::string("no renderer (SDL: ") + SDL_GetError() + ")");
        if (!MakeTexture(width, height)) {
            const std::string reason = std::string("no texture (SDL: ") + SDL_GetError() + ")";
            ClosePresentation();
            return Fail(why, reason);
        }
        pacer_.Restart();
        stats_ = PresentStatistics();
        anyPresent_ = false;
        return true;
    }

    void ClosePresentation() override {
        if (renderer_ == nullptr) return;
        const char* wanted = std::getenv("TARVISK_PRESENT_STATS");
        if (wanted != nullptr && std::strcmp(wanted, "1") == 0)
            std::fprintf(
                stderr, "tarvisk: first frame presented %.1f ms after start; %s\n",
                std::chrono::duration<double, std::milli>(firstPresent_ - kProgramStart).count(),
                stats_.Summary().c_str());
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
        if (window_ != nullptr) SDL_SetWindowFullscreen(window_, 0);
    }

    void Present(const FrameImage& frame) override {
        if (renderer_ == nullptr || frame.pixels == nullptr) return;
        if ((frame.width != textureWidth_ || frame.height != textureHeight_) &&
            !MakeTexture(frame.width, frame.height))
            return;
        Upload(frame);

        int outputWidth = 0, outputHeight = 0;  // in pixels, which high-DPI screens multiply
        SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
        const SDL_Rect target = Letterbox(outputWidth, outputHeight, frame.width, frame.height);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);

        // The 60 Hz tick paces; the screen's own vsync, where it works, only
        // keeps the picture from tearing.
        std::this_thread::sleep_until(pacer_.NextDeadline(RetracePacer::Clock::now()));
        SDL_RenderPresent(renderer_);
        const RetracePacer::Clock::time_point presented = RetracePacer::Clock::now();
        if (!anyPresent_) firstPresent_ = presented;
        anyPresent_ = true;
        stats_.Record(presented);
    }

    void PumpEvents() override {
        if (!videoReady_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }

private:
    // SDL is started at the first need, on a driver that shows something:
    // SDL would otherwise settle for its invisible "offscreen" driver, and a
    // program nobody can see or stop would run for ever.
    bool EnsureVideo() {
        if (videoTried_) return videoReady_;
        videoTried_ = true;
        std::string reason;
        const auto note = [&reason](const std::string& what) {
            reason += (reason.empty() ? "" : "; ") + what;
        };
        if (!DisplayNamed("DISPLAY") && !DisplayNamed("WAYLAND_DISPLAY"))
            note("DISPLAY and WAYLAND_DISPLAY are not set");
        for (const std::string& driver : CandidateDrivers()) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                if (!IsInvisible(SDL_GetCurrentVideoDriver())) {
                    videoReady_ = true;
                    return true;
                }
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                note(driver + ": only an invisible display");
            } else {
                note(driver + ": " + SDL_GetError());
            }
        }
        if (reason.empty()) note("no display driver");
        // Reported once, by the device whose presentation this fails.
        videoError_ = "no display available (SDL: " + reason + ")";
        return false;
    }

    static bool DisplayNamed(const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && *value != '\0';
    }

    static bool IsInvisible(const char* driver) {
        return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
               std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
    }

    // The user's own choice if there is one; otherwise every driver SDL has
    // that can show a window here: X11 and Wayland only where their display
    // is named (trying them elsewhere prints complaints of their own).
    static std::vector<std::string> CandidateDrivers() {
        if (const char* chosen = std::getenv("SDL_VIDEODRIVER");
            chosen != nullptr && *chosen != '\0')
            return {chosen};
        const bool x11 = DisplayNamed("DISPLAY");
        const bool wayland = DisplayNamed("WAYLAND_DISPLAY");
        std::vector<std::string> drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* name = SDL_GetVideoDriver(i);
            if (name == nullptr || IsInvisible(name)) continue;
            if (std::strcmp(name, "x11") == 0 && !x11) continue;
            if (std::strcmp(name, "wayland") == 0 && !wayland) continue;
            drivers.push_back(name);
        }
        return drivers;
    }

    static bool Fail(std::string* why, const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    }

    bool MakeTexture(int width, int height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        textureWidth_ = textureHeight_ = 0;
        texture_ = width > 0 && height > 0
                       ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, width, height)
                       : nullptr;
        if (texture_ == nullptr) return false;
        textureWidth_ = width;
        textureHeight_ = height;
        return true;
    }

    // 32-bit frames are already the texture's layout (alpha ignored); any
    // other format is unpacked first.
    void Upload(const FrameImage& frame) {
        if (frame.format == D3DFMT_X8R8G8B8 || frame.format == D3DFMT_A8R8G8B8) {
            SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
            return;
        }
        const std::vector<uint32_t> pixels = ToXrgb8888(frame);
        if (pixels.size() == static_cast<size_t>(frame.width) * frame.height)
            SDL_UpdateTexture(texture_, nullptr, pixels.data(), frame.width * 4);
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: Key(event.key); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    if (handle_ != nullptr) PostMessageA(handle_, WM_CLOSE, 0, 0);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ReleaseHeldKeys();
                }
                break;
            case SDL_QUIT:  // the last window closed, or an interrupt from the terminal
                if (handle_ != nullptr) PostMessageA(handle_, WM_CLOSE, 0, 0);
                break;
            default: break;
        }
    }

    void Key(const SDL_KeyboardEvent& event) {
        if (handle_ == nullptr) return;
        const VirtualKey key = ToVirtualKey(event.keysym);
        if (key.code == 0) return;
        const bool release = event.type == SDL_KEYUP;
        const bool wasHeld = held_.count(event.keysym.scancode) != 0;
        if (release) {
            held_.erase(event.keysym.scancode);
        } else {
            held_[event.keysym.scancode] = key;
        }
        PostInputMessage(handle_, release ? WM_KEYUP : WM_KEYDOWN, key.code,
                         KeyMessageLParam(release, !release && (event.repeat != 0 || wasHeld),
                                          key.scanCode, key.extended));
    }

    // A key released while another window had the keyboard never reports
    // its release: it is released here, so that no key stays held.
    void ReleaseHeldKeys() {
        for (const auto& [scancode, key] : held_)
            PostInputMessage(handle_, WM_KEYUP, key.code,
                             KeyMessageLParam(true, false, key.scanCode, key.extended));
        held_.clear();
    }

    void DestroyMirror() {
        ClosePresentation();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        window_ = nullptr;
        handle_ = nullptr;
        held_.clear();
    }

    bool videoTried_ = false;
    bool videoReady_ = false;
    std::string videoError_;
    HWND handle_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    std::map<SDL_Scancode, VirtualKey> held_;
    RetracePacer pacer_;
    PresentStatistics stats_;
    bool anyPresent_ = false;
    RetracePacer::Clock::time_point firstPresent_{};
};

}  // namespace
}  // namespace platform::sdl

namespace platform {
Backend& GetBackend() {
    static sdl::SdlBackend backend;
    return backend;
}
}  // namespace platform
