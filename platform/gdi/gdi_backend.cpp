// SPDX-License-Identifier: MIT
// The GDI backend, for the program on Windows: Windows' own window, queue
// and clock run the program, and the system's Direct3D 8 draws and presents
// where there is one (system_direct3d.h). Otherwise our device draws and this
// presents: the full-screen device takes its window over
// (full_screen_window.h) and each frame is drawn into it letterboxed with GDI
// (draw_frame.h), one per tick of an emulated 60 Hz retrace, whatever the
// monitor's own rate. With TARVISK_WINDOWED=1 the window starts as a window;
// Alt+Enter switches, F12 saves the picture on the screen (screenshot.h).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/backend/backend.h"
#include "platform/backend/desktop_keys.h"
#include "platform/backend/retrace_pacer.h"
#include "platform/backend/screenshot.h"
#include "platform/gdi/draw_frame.h"
#include "platform/gdi/full_screen_window.h"
#include "platform/gdi/retrace_wait.h"
#include "platform/gdi/system_direct3d.h"

namespace platform::gdi {
namespace {

class GdiBackend final : public Backend {
public:
    ~GdiBackend() override { ClosePresentation(); }

    bool ScreenSize(int* width, int* height) override {
        *width = GetSystemMetrics(SM_CXSCREEN);
        *height = GetSystemMetrics(SM_CYSCREEN);
        return *width > 0 && *height > 0;
    }

    // The system's Direct3D 8, or ours where the system has none (or where
    // TARVISK_DEVICE asks for it). Left to the machine, ours also for
    // TARVISK_WINDOWED=1, and where the system's offers no 800 x 600 mode the
    // program takes, or cannot make the device (system_direct3d.h says so
    // then). The choice, and why, is said on stderr in one line.
    IDirect3D8* CreateDirect3D(UINT sdkVersion) override {
        const bool windowed = StartsInAWindow();
        bool known = true;
        const DeviceChoice choice = ChosenDevice(std::getenv("TARVISK_DEVICE"), &known);
        if (!known) std::fputs("tarvisk: TARVISK_DEVICE is system, software or auto\n", stderr);
        const char* why = "";
        if (choice == DeviceChoice::System) {
            IDirect3D8* system = CreateSystemDirect3D(sdkVersion);
            if (system == nullptr) {
                std::fputs("tarvisk: device: the system has no Direct3D 8\n", stderr);
                return nullptr;
            }
            std::fputs("tarvisk: device: the system's Direct3D 8 (d3d8.dll)\n", stderr);
            return WrapSystemDirect3D(system, false);
        }
        // Starting in a window needs our device: the system's starts full
        // screen, as the program asks, and gets a window by Alt+Enter.
        if (choice == DeviceChoice::Automatic && windowed) {
            why = " (TARVISK_WINDOWED=1: the system's Direct3D 8 starts full screen)";
        } else if (choice == DeviceChoice::Automatic) {
            if (IDirect3D8* system = CreateSystemDirect3D(sdkVersion)) {
                if (OffersMode(system, 800, 600)) return WrapSystemDirect3D(system, true);
                system->Release();
                why =
                    " (the system's Direct3D 8 offers no 800 x 600 mode in a format the "
                    "program takes)";
            }
        }
        std::fprintf(stderr, "tarvisk: device: our software device, presented with GDI%s\n", why);
        return CreateSoftwareDirect3D(sdkVersion);
    }

    // Any size is presented scaled, so the adapter offers the common ones.
    std::vector<D3DDISPLAYMODE> DisplayModes() override { return StandardDisplayModes(); }

    bool OpenPresentation(HWND window, int, int, std::string* why) override {
        ClosePresentation();
        if (!modeChosen_) {
            fullScreen_ = !StartsInAWindow();
            modeChosen_ = true;
        }
        if (!window_.TakeOver(window, why, fullScreen_)) return false;
        window_.OnScreenshotKey([this] { SaveScreenshot(); });
        finerTimer_.emplace();
        pacer_.Restart();
        stats_ = PresentStatistics();
        drawn_ = false;
        open_ = true;
        return true;
    }

    void ClosePresentation() override {
        if (!open_) return;
        open_ = false;
        if (PresentStatistics::Wanted())
            std::fprintf(stderr, "tarvisk: %s\n", stats_.Summary(kProgramStart).c_str());
        fullScreen_ = window_.FullScreen();
        window_.Restore();
        shown_ = FrameImage();
        screenshots_.Finish();
        finerTimer_.reset();
    }

    void Present(const FrameImage& frame) override {
        if (!open_) return;
        // The back buffer holds this picture until the next frame's clear:
        // F12, which comes between frames, copies it from there.
        shown_ = frame;
        WaitUntil(pacer_.NextDeadline(RetracePacer::Clock::now()));
        const HWND window = window_.Handle();  // null once the window is destroyed
        RECT client;
        const bool repaint = window_.TakeRepaint();
        if (window != nullptr && GetClientRect(window, &client)) {
            // A picture the window shows already is not drawn again.
            const bool showing = frame.unchanged && drawn_ && !repaint &&
                                 client.right == drawnWidth_ && client.bottom == drawnHeight_;
            if (!showing) {
                drawn_ = false;
                if (HDC dc = GetDC(window)) {
                    drawn_ = DrawFrame(dc, client.right, client.bottom, frame);
                    GdiFlush();
                    ReleaseDC(window, dc);
                }
                drawnWidth_ = client.right;
                drawnHeight_ = client.bottom;
            }
        } else {
            drawn_ = false;
        }
        stats_.Record(RetracePacer::Clock::now());
    }

    // Windows' own queue brings the input.
    void PumpEvents() override {}

    void ToggleFullScreen() override { window_.SetFullScreen(!window_.FullScreen()); }
    void SaveScreenshot() override {
        if (open_) screenshots_.Save(shown_);
    }

private:
    // TARVISK_WINDOWED, read once, before the device is chosen: a value it
    // does not know is said then, whichever device draws.
    bool StartsInAWindow() {
        if (!windowedRead_) {
            bool known = true;
            windowed_ = StartsWindowed(std::getenv("TARVISK_WINDOWED"), &known);
            if (!known) std::fputs("tarvisk: TARVISK_WINDOWED is 1 or 0\n", stderr);
            windowedRead_ = true;
        }
        return windowed_;
    }

    FullScreenWindow window_;
    bool open_ = false;
    std::optional<FinerTimer> finerTimer_;
    bool drawn_ = false;  // the last frame is in the window, at this size
    LONG drawnWidth_ = 0, drawnHeight_ = 0;
    RetracePacer pacer_;
    PresentStatistics stats_;
    bool modeChosen_ = false;  // the first presentation's mode is TARVISK_WINDOWED's
    bool windowedRead_ = false, windowed_ = false;
    bool fullScreen_ = true;
    FrameImage shown_;  // the last frame presented, while the device lives
    ScreenshotWriter screenshots_;
};

}  // namespace
}  // namespace platform::gdi

namespace platform {
Backend& GetBackend() {
    static gdi::GdiBackend backend;
    return backend;
}
}  // namespace platform
