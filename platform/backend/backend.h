// SPDX-License-Identifier: MIT
// The one interface between the platform layer (our Win32 and Direct3D 8
// stand-ins) and whatever shows the pictures and supplies the keys. Each
// executable links exactly one backend (platform/sdl, platform/gdi or
// platform/headless), which defines platform::GetBackend(); the system's code
// never sees it. On Windows, where the Win32 calls are Windows' own, only the
// tests' seams mirror windows and pump input here.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace platform {

// Columns [begin, end) of a row; none where begin >= end.
struct ColumnSpan {
    int begin = 0, end = 0;
    bool Empty() const { return begin >= end; }
    // The least span holding both.
    ColumnSpan Joined(ColumnSpan other) const {
        if (Empty()) return other;
        if (other.Empty()) return *this;
        return {std::min(begin, other.begin), std::max(end, other.end)};
    }
    bool operator==(const ColumnSpan&) const = default;
};

// One finished frame, in the back buffer's own pixel format.
struct FrameImage {
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // The same picture as the frame presented before: a backend that still
    // shows that one may leave it there (the pixels are the same).
    bool unchanged = false;
    // Rows outside [changedTop, changedBottom) hold the same pixels as in
    // the frame presented before; by default every row may have changed.
    int changedTop = 0;
    int changedBottom = std::numeric_limits<int>::max();
    // Where not null, of each row (height of them), the columns outside
    // which it holds the same pixels as in the frame presented before: a
    // backend may send only those. Valid until the next Present.
    const ColumnSpan* changedColumns = nullptr;
    // Rows that a clear left to the presentation, for a backend that fills
    // them itself (Backend::FillsClearedRows): where clearedRows[y] is
    // non-zero, row y is the pixel value clearedWord (repeated to 32 bits)
    // across, whatever `pixels` holds there. Null: every row is in `pixels`.
    const unsigned char* clearedRows = nullptr;
    unsigned clearedWord = 0;
    // `pixels` stay as they are until the next Present or ClosePresentation,
    // for a backend that holds frames (Backend::HoldsFrames) to keep in
    // place of a copy.
    bool held = false;
};

// Our software device's Direct3D object; null for another SDK version than
// D3D_SDK_VERSION, or without memory.
IDirect3D8* CreateSoftwareDirect3D(UINT sdkVersion);

class Backend {
public:
    virtual ~Backend() = default;

    // The primary screen's size in pixels; false when there is no screen.
    virtual bool ScreenSize(int* width, int* height) = 0;

    // The display modes of the default adapter, in enumeration order.
    virtual std::vector<D3DDISPLAYMODE> DisplayModes() = 0;

    // What Direct3DCreate8 hands out: our software device's Direct3D object,
    // unless the backend has the system's runtime to offer.
    virtual IDirect3D8* CreateDirect3D(UINT sdkVersion) {
        return CreateSoftwareDirect3D(sdkVersion);
    }

    // Mirrors of the Win32 window's life, for a backend that shows it.
    virtual void WindowCreated(HWND window, const char* caption, int width, int height) {
        (void)window, (void)caption, (void)width, (void)height;
    }
    virtual void WindowShown(HWND window) { (void)window; }
    virtual void WindowDestroyed(HWND window) { (void)window; }

    // Called by CreateDevice: prepares presenting width × height frames for
    // the device window. False, with the reason, when that cannot be done
    // (no display, for instance), so that device creation fails there and
    // never later.
    virtual bool OpenPresentation(HWND window, int width, int height, std::string* why) = 0;
    virtual void ClosePresentation() = 0;

    // Shows one finished frame; paces to the presentation interval where the
    // backend has a display.
    virtual void Present(const FrameImage& frame) = 0;
    // Whether Present takes rows that only a clear wrote as FrameImage's
    // clearedRows, so that the device need not fill them first.
    virtual bool FillsClearedRows() const { return false; }
    // Whether Present would keep the frame's pixels, where they stay
    // (FrameImage::held), rather than copy them; the device then draws the
    // next frame in a second buffer. Only with FillsClearedRows.
    virtual bool HoldsFrames() const { return false; }

    // Turns pending input into window messages (through PostInputMessage).
    // Called by PeekMessageA when the thread's queue holds nothing.
    virtual void PumpEvents() = 0;

    // The keys the platform answers before the window procedure
    // (desktop_keys.h). Alt+Enter: full screen to a window and back, for a
    // backend that shows one.
    virtual void ToggleFullScreen() {}
    // F12: the picture on the screen saved as the next tarvisk-NNNN.png of
    // the working folder (screenshot.h).
    virtual void SaveScreenshot() {}
};

// Defined by the linked backend.
Backend& GetBackend();

// The common sizes in X8R8G8B8 and R5G6B5 at 60 Hz: what a backend offers
// when it presents any size scaled.
std::vector<D3DDISPLAYMODE> StandardDisplayModes();

}  // namespace platform
