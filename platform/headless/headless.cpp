// SPDX-License-Identifier: MIT
#include "platform/headless/headless.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/backend/fill.h"
#include "platform/backend/frame_convert.h"
#include "platform/backend/screenshot.h"

namespace platform::headless {
namespace {

// Everything the backend holds of a run, put back as one by Reset.
struct Run {
    SimulatedPlatform platform;
    std::function<void(const FrameImage&)> presentHook;
    std::function<void(unsigned)> idleHook;
    unsigned framesPresented = 0;
    HWND window = nullptr;
    bool windowShown = false;
    std::vector<unsigned char> lastPixels;
    FrameImage lastFrame;
    // Rows of the copy that a fill left holding filledWord across: a row
    // that the next frame leaves to be filled with the same value already is.
    std::vector<unsigned char> filledRows;
    unsigned filledWord = 0;
};

class HeadlessBackend final : public Backend, public Run {
public:
    bool ScreenSize(int* width, int* height) override {
        *width = platform.hasScreen ? platform.screenWidth : 0;
        *height = platform.hasScreen ? platform.screenHeight : 0;
        return platform.hasScreen;
    }

    std::vector<D3DDISPLAYMODE> DisplayModes() override { return platform.modes; }

    void WindowCreated(HWND created, const char*, int, int) override {
        window = created;
        windowShown = false;
    }
    void WindowShown(HWND shown) override {
        // Only the window created last is followed, so showing or destroying an earlier one
        // changes nothing here.
        if (shown == window) windowShown = true;
    }
    void WindowDestroyed(HWND destroyed) override {
        if (destroyed != window) return;
        window = nullptr;
        windowShown = false;
    }

    bool OpenPresentation(HWND, int width, int height, std::string* why) override {
        if (!platform.hasScreen) {
            if (why != nullptr) *why = "the headless backend was set up without a screen";
            return false;
        }
        // Room for the copy of every frame is made now, so that presenting
        // never needs memory: without it, the device is not created.
        try {
            lastPixels.reserve(static_cast<size_t>(width) * height * 4);
            filledRows.reserve(static_cast<size_t>(height));
        } catch (const std::bad_alloc&) {
            if (why != nullptr) *why = "no memory";
            return false;
        }
        return true;
    }
    // The pictures F12 asked for are all written when the device goes.
    void ClosePresentation() override { screenshots.Finish(); }

    bool FillsClearedRows() const override { return true; }

    void Present(const FrameImage& frame) override {
        ++framesPresented;
        const int rowBytes = frame.width * BytesPerPixel(frame.format);
        const bool sameShape = frame.width == lastFrame.width && frame.height == lastFrame.height &&
                               frame.format == lastFrame.format;
        if (!sameShape || frame.clearedWord != filledWord)
            filledRows.assign(static_cast<size_t>(frame.height), 0);
        filledWord = frame.clearedWord;
        lastPixels.resize(static_cast<size_t>(rowBytes) * frame.height);
        const auto* source = static_cast<const unsigned char*>(frame.pixels);
        for (int y = 0; y < frame.height; ++y) {
            unsigned char* row = &lastPixels[static_cast<size_t>(y) * rowBytes];
            const bool cleared = frame.clearedRows != nullptr && frame.clearedRows[y] != 0;
            if (!cleared)
                std::memcpy(row, source + static_cast<ptrdiff_t>(y) * frame.pitch, rowBytes);
            else if (filledRows[y] == 0)
                FillWords(row, rowBytes, frame.clearedWord);
            filledRows[y] = cleared;
        }
        lastFrame = frame;
        lastFrame.pixels = lastPixels.data();
        lastFrame.pitch = rowBytes;
        lastFrame.clearedRows = nullptr;  // the copy holds every row, filled
        lastFrame.clearedWord = 0;
        if (presentHook) presentHook(lastFrame);
    }

    void PumpEvents() override {
        if (idleHook) idleHook(framesPresented);
    }

    // The copy of the last frame is the picture on the screen.
    void SaveScreenshot() override { screenshots.Save(lastFrame); }

    ScreenshotWriter screenshots;  // kept across resets: it owns a thread
};

HeadlessBackend& Instance() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static HeadlessBackend backend;
    return backend;
}

}  // namespace

void Configure(const SimulatedPlatform& platform) { Instance().platform = platform; }

void Reset() {
    HeadlessBackend& backend = Instance();
    backend.screenshots.Finish();
    static_cast<Run&>(backend) = Run();
}

void SetPresentHook(std::function<void(const FrameImage&)> hook) {
    Instance().presentHook = std::move(hook);
}
void SetIdleHook(std::function<void(unsigned)> hook) { Instance().idleHook = std::move(hook); }
HWND MirroredWindow() { return Instance().window; }
bool MirroredWindowShown() { return Instance().windowShown; }
unsigned FramesPresented() { return Instance().framesPresented; }
const std::vector<unsigned char>& LastFramePixels() { return Instance().lastPixels; }
FrameImage LastFrame() { return Instance().lastFrame; }

}  // namespace platform::headless

namespace platform {
Backend& GetBackend() { return headless::Instance(); }
}  // namespace platform
