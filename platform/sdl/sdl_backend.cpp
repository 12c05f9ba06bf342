// SPDX-License-Identifier: MIT
// The SDL2 backend: the Win32 window mirrored as an SDL window, the device's
// frames shown full screen on the desktop (or in a resizable window, with
// TARVISK_WINDOWED=1 or after Alt+Enter), scaled with their aspect kept, one
// per tick of an emulated 60 Hz retrace, and SDL's keyboard and window events
// turned into window messages. Frames go through the window's surface or
// through SDL's renderer, whichever suits the machine (present_path.h). F12
// saves the frame on the screen (screenshot.h).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/backend/desktop_keys.h"
#include "platform/backend/frame_watch.h"
#include "platform/backend/retrace_pacer.h"
#include "platform/backend/screenshot.h"
#include "platform/sdl/gl_driver_pin.h"
#include "platform/sdl/hangup.h"
#include "platform/sdl/keyboard.h"
#include "platform/sdl/present_path.h"
#include "platform/sdl/renderer_painter.h"
#include "platform/sdl/surface_painter.h"
#include "platform/sdl/video_start.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_display.h"
#include "platform/sdl/x11_event_slices.h"
#include "platform/seams/input.h"

namespace platform::sdl {
namespace {

// X11 events handed on per look at the queue: a backlog of keys typed at a
// stopped program drains at 60 000 a second, and a slice costs SDL's pump
// well under a millisecond.
constexpr size_t kEventsPerPump = 1000;

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        ClosePresentation();
        DestroyMirror();
    }

    bool ScreenSize(int* width, int* height) override {
        *width = *height = 0;
        if (!video_.Ready()) return false;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
        *width = mode.w;
        *height = mode.h;
        return true;
    }

    // Any size is presented scaled, so the adapter offers the common ones.
    std::vector<D3DDISPLAYMODE> DisplayModes() override { return StandardDisplayModes(); }

    void WindowCreated(HWND handle, const char* caption, int width, int height) override {
        if (window_ != nullptr || !video_.Ready()) return;  // one window is mirrored
        window_ =
            SDL_CreateWindow(caption, 0, 0, width > 0 ? width : 800, height > 0 ? height : 600,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            std::fprintf(stderr, "tarvisk: cannot open a window (SDL: %s)\n", SDL_GetError());
            return;
        }
        SetWindowIcon(window_);
        handle_ = handle;
        display_ = WatchDisplay(window_);
        SliceX11Events(window_);
    }

    void WindowShown(HWND handle) override {
        if (window_ == nullptr || handle != handle_ || DisplayLost()) return;
        CallUntilDisplayLost([&] {
            SDL_ShowWindow(window_);
            SDL_RaiseWindow(window_);
        });
    }

    void WindowDestroyed(HWND handle) override {
        if (handle == handle_) DestroyMirror();
    }

    bool OpenPresentation(HWND handle, int width, int height, std::string* why) override {
        (void)width, (void)height;  // the picture follows each frame's size
        if (!video_.Ready()) return Fail(why, video_.Error());
        if (window_ == nullptr || handle != handle_)
            return Fail(why, "the device window is not a window that is shown");
        if (DisplayLost()) return Fail(why, "the display went away");
        ClosePresentation();
        if (!modeChosen_) {
            bool known = true;
            fullScreen_ = !StartsWindowed(std::getenv("TARVISK_WINDOWED"), &known);
            if (!known) std::fputs("tarvisk: TARVISK_WINDOWED is 1 or 0\n", stderr);
            modeChosen_ = true;
        }

        bool open = false;
        CallUntilDisplayLost([&] {
            ShowMode(true);
            const PathChoice choice = Choice();
            if (choice == PathChoice::Surface) open = OpenSurface();
            if (!open) open = OpenRenderer(choice == PathChoice::ProbeRenderer, why);
        });
        if (DisplayLost()) return Fail(why, "the display went away");
        if (!open) return false;
        pacer_.Restart();
        stats_ = PresentStatistics();
        presenting_ = true;
        failed_ = false;
        return true;
    }

    void ClosePresentation() override {
        if (!presenting_) return;
        presenting_ = false;
        if (PresentStatistics::Wanted()) PrintStatistics();
        // Nothing of SDL's is released on a display that is gone: the
        // process ends soon, and releasing would call the dead display.
        if (!DisplayLost())
            CallUntilDisplayLost([&] {
                rendererPainter_.Release();
                if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
            });
        if (DisplayLost()) rendererPainter_.Abandon();  // lost before, or on the way
        renderer_ = nullptr;
        surfacePainter_.Forget();
        shown_ = FrameImage();
        screenshots_.Finish();
        if (window_ != nullptr && !DisplayLost())
            CallUntilDisplayLost([&] {
                SDL_SetWindowFullscreen(window_, 0);
                SDL_ShowCursor(SDL_ENABLE);
            });
    }

    void ToggleFullScreen() override {
        if (!presenting_ || window_ == nullptr || DisplayLost()) return;
        fullScreen_ = !fullScreen_;
        CallUntilDisplayLost([&] { ShowMode(false); });
    }

    void SaveScreenshot() override {
        if (presenting_) screenshots_.Save(shown_);
    }

    void Present(const FrameImage& frame) override {
        if (DisplayLost()) return;  // the run ends at the next look at the queue
        CallUntilDisplayLost([&] { PresentFrame(frame); });
    }

    void PumpEvents() override {
        if (!video_.Ready()) return;
        // Every way of ending from outside comes to the window as WM_CLOSE,
        // once, as the close button does.
        if (DisplayLost() || HangupCaught()) {
            RequestClose();
            if (DisplayLost()) return;
        }
        events_.clear();
        PumpEventSlice(kEventsPerPump);
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            events_.push_back(event);
        for (size_t i = 0; i < events_.size(); ++i) Handle(events_, i);
        if (DisplayLost()) RequestClose();
    }

private:
    // Every call that may reach the display is made through
    // CallUntilDisplayLost: a display that breaks (or is given up, for not
    // answering) inside one leaves it at once, rather than in an Xlib wait
    // that would never end.
    void PresentFrame(const FrameImage& frame) {
        if (!presenting_ || failed_ || frame.pixels == nullptr) {
            Repaint();      // the next frame shown is shown whole
            WaitForTick();  // nothing to show, but the run keeps its pace
            return;
        }
        // The back buffer holds this picture until the next frame's clear:
        // F12, which comes between frames, copies it from there.
        shown_ = frame;
        // A picture the window shows already is neither scaled nor sent
        // again; the frame still takes its tick.
        const bool showing = path_ == PresentPath::Surface
                                 ? surfacePainter_.Shows(SDL_GetWindowSurface(window_), frame)
                                 : rendererPainter_.Shows(renderer_, frame);
        if (showing) {
            WaitForTick();
            Presented();
            return;
        }
        if (path_ == PresentPath::Surface) {
            const SDL_Rect shown = surfacePainter_.Paint(SDL_GetWindowSurface(window_), frame);
            if (shown.w > 0) {
                WaitForTick();
                const std::vector<SDL_Rect>& parts = surfacePainter_.Parts();
                if (shown.h == 0 ||
                    SDL_UpdateWindowSurfaceRects(window_, parts.data(),
                                                 static_cast<int>(parts.size())) == 0) {
                    surfacePainter_.Shown();
                    Presented();
                    return;
                }
            }
            // The fast path failed (no surface, or one of another format):
            // the renderer takes over from the next frame.
            std::fprintf(stderr, "tarvisk: the window surface failed (SDL: %s)\n", SDL_GetError());
            std::string why;
            if (!OpenRenderer(false, &why)) {
                std::fprintf(stderr, "tarvisk: %s\n", why.c_str());
                failed_ = true;
            }
            return;
        }
        if (!rendererPainter_.Paint(renderer_, frame)) {
            WaitForTick();
            return;
        }
        // The 60 Hz tick paces; the screen's own vsync, where it works, only
        // keeps the picture from tearing.
        WaitForTick();
        SDL_RenderPresent(renderer_);
        rendererPainter_.Shown();
        Presented();
    }

    static bool Fail(std::string* why, const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    }

    // Full screen on the desktop's own mode (the screen mode never changes)
    // with the cursor hidden, or a resizable window with the cursor shown.
    // A window manager is asked for full screen and gives the window its
    // place back (SDL keeps it: at first the 800 × 600 window, centred, then
    // wherever the user puts it). Without one, a full-screen window has only
    // to cover the screen, and SDL would wait a tenth of a second for an
    // answer.
    void ShowMode(bool starting) {
        const bool managed = display_.windowManager || !display_.watched;
        if (!fullScreen_) MakeResizable();  // first: it hints the window's size and place anew
        if (starting && (managed || !fullScreen_)) {
            SDL_SetWindowSize(window_, kWindowedWidth, kWindowedHeight);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        if (fullScreen_) {
            if (managed) {
                SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (!starting) {
                SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
                SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
                int width = 0, height = 0;
                if (ScreenSize(&width, &height)) {
                    SDL_SetWindowPosition(window_, 0, 0);
                    SDL_SetWindowSize(window_, width, height);
                }
            }
            SDL_ShowCursor(SDL_DISABLE);
        } else {
            if (managed) {
                SDL_SetWindowFullscreen(window_, 0);
            } else if (!starting) {
                SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
                SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            }
            SDL_ShowCursor(SDL_ENABLE);
        }
        Repaint();
    }

    void MakeResizable() {
        if (resizable_) return;
        SDL_SetWindowResizable(window_, SDL_TRUE);
        SDL_SetWindowMinimumSize(window_, kWindowedWidth / 5, kWindowedHeight / 5);
        resizable_ = true;
    }

    // TARVISK_PRESENT's path, or the one the machine suits.
    PathChoice Choice() const {
        bool known = true;
        const std::optional<PresentPath> forced =
            ForcedPath(std::getenv("TARVISK_PRESENT"), &known);
        if (!known) std::fputs("tarvisk: TARVISK_PRESENT is surface, renderer or auto\n", stderr);
        if (forced)
            return *forced == PresentPath::Surface ? PathChoice::Surface : PathChoice::Renderer;
        DisplayFacts facts;
        facts.x11 = display_.watched;
        facts.directRendering = display_.directRendering;
        facts.softwareRequested = SoftwareRenderingRequested(std::getenv("LIBGL_ALWAYS_SOFTWARE"),
                                                             std::getenv("GALLIUM_DRIVER"));
        return ChoosePath(facts);
    }

    bool OpenSurface() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no renderer behind the surface
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!SurfacePainter::Supports(surface)) {
            std::fprintf(stderr, "tarvisk: no window surface to paint (%s); using the renderer\n",
                         surface == nullptr ? SDL_GetError()
                                            : SDL_GetPixelFormatName(surface->format->format));
            return false;
        }
        surfacePainter_.Forget();
        path_ = PresentPath::Surface;
        return true;
    }

    // `probe`: give the renderer up for the surface when its OpenGL turns
    // out to run on the CPU.
    bool OpenRenderer(bool probe, std::string* why) {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // The probe's renderer is let go at once: its driver is kept first.
        if (renderer_ != nullptr) KeepGlDriverLoaded();
        if (renderer_ != nullptr && probe && IsCpuRasteriser(OpenGlRendererName())) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            if (OpenSurface()) return true;
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr)
            return Fail(why, std::string("no renderer (SDL: ") + SDL_GetError() + ")");
        KeepGlDriverLoaded();
        path_ = PresentPath::Renderer;
        return true;
    }

    // The OpenGL renderer's own name, for a renderer that draws with OpenGL.
    const char* OpenGlRendererName() const {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr ||
            std::strncmp(info.name, "opengl", 6) != 0)
            return nullptr;
        using GetString = const unsigned char* (*)(unsigned);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned kGlRenderer = 0x1F01;
        return getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer))
                                    : nullptr;
    }

    void WaitForTick() {
        std::this_thread::sleep_until(pacer_.NextDeadline(RetracePacer::Clock::now()));
    }

    void Presented() { stats_.Record(RetracePacer::Clock::now()); }

    void PrintStatistics() const {
        std::fprintf(stderr, "tarvisk: %s; %s path\n", stats_.Summary(kProgramStart).c_str(),
                     PathName(path_));
    }

    void RequestClose() {
        if (closeRequested_ || handle_ == nullptr) return;
        closeRequested_ = PostMessageA(handle_, WM_CLOSE, 0, 0) != FALSE;
    }

    void Handle(const std::vector<SDL_Event>& events, size_t index) {
        const SDL_Event& event = events[index];
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (handle_ == nullptr) break;
                if (const auto message = keyboard_.Key(event.key, IsFocusReset(events, index));
                    message && !(KeyboardArrowsIgnored() && IsArrowKey(message->key)))
                    PostInputMessage(handle_, message->message, message->key, message->lParam);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        for (const KeyMessage& message : keyboard_.FocusLost())
                            if (handle_ != nullptr &&
                                !(KeyboardArrowsIgnored() && IsArrowKey(message.key)))
                                PostInputMessage(handle_, message.message, message.key,
                                                 message.lParam);
                        break;
                    // The next frame fills the bars again and shows the whole
                    // surface (SDL makes a new one after a size change), even
                    // when its picture is unchanged.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_EXPOSED: Repaint(); break;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: Repaint(); break;
            case SDL_QUIT: RequestClose(); break;  // SIGINT or SIGTERM, or the last window closed
            default: break;
        }
    }

    void Repaint() {
        surfacePainter_.Forget();
        rendererPainter_.Forget();
    }

    void DestroyMirror() {
        ClosePresentation();
        if (window_ != nullptr && !DisplayLost())
            CallUntilDisplayLost([&] { SDL_DestroyWindow(window_); });
        window_ = nullptr;
        handle_ = nullptr;
        keyboard_.Clear();
    }

    VideoStart video_;
    HWND handle_ = nullptr;
    SDL_Window* window_ = nullptr;
    X11Display display_;
    bool presenting_ = false;
    bool failed_ = false;  // neither path can show frames any more
    PresentPath path_ = PresentPath::Renderer;
    SDL_Renderer* renderer_ = nullptr;
    RendererPainter rendererPainter_;
    SurfacePainter surfacePainter_;
    Keyboard keyboard_;
    std::vector<SDL_Event> events_;
    bool closeRequested_ = false;
    RetracePacer pacer_;
    PresentStatistics stats_;
    bool modeChosen_ = false;  // TARVISK_WINDOWED is read once
    bool fullScreen_ = true;
    bool resizable_ = false;  // made so the first time it is a window
    // Without a window manager, the window's place while full screen.
    SDL_Rect windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowedWidth,
                       kWindowedHeight};
    FrameImage shown_;  // the last frame presented, while the device lives
    ScreenshotWriter screenshots_;
};

}  // namespace
}  // namespace platform::sdl

namespace platform {
Backend& GetBackend() {
    static sdl::SdlBackend backend;
    return backend;
}
}  // namespace platform
