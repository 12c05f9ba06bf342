// SPDX-License-Identifier: MIT
// The device window taken over as a full-screen Direct3D 8 device takes it:
// borderless (WS_POPUP), topmost and the size of the monitor it is on, with
// the screen's mode left as it is; and given back as it was when the device
// goes. While it is taken, a subclass watches its messages: keys still held
// when it loses the keyboard are released (the window procedure would never
// see those releases), a key pressed plainly comes up plainly (held_keys.h),
// while another program is active the window steps back from topmost, so
// that it does not hide that program, and whatever may take its picture away
// is noted, for a presentation that does not draw an unchanged frame again.
// Under the system's runtime, which shapes the window itself, only the keys
// are watched.
#pragma once

#include <windows.h>

#include <string>

#include "platform/gdi/held_keys.h"

namespace platform::gdi {

class FullScreenWindow {
public:
    FullScreenWindow() = default;
    ~FullScreenWindow() { Restore(); }
    FullScreenWindow(const FullScreenWindow&) = delete;
    FullScreenWindow& operator=(const FullScreenWindow&) = delete;

    enum class Shape { FullScreen, AsItIs };

    // False, with the reason, for a handle that is not a live window or one
    // already taken over. AsItIs: style, place and z-order are left alone.
    bool TakeOver(HWND window, std::string* why, Shape shape = Shape::FullScreen);
    // Style, place and procedure as they were; nothing for a window that has
    // been destroyed meanwhile.
    void Restore();
    // The window taken over; null before, after, and once it is destroyed.
    HWND Handle() const { return window_; }
    // Whether the window may have lost its picture since the last call
    // (painted, resized, shown again, the display changed): true once after
    // each such message, and at first.
    bool TakeRepaint() {
        const bool repaint = repaint_;
        repaint_ = false;
        return repaint;
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ReleaseHeldKeys();
    void Forget();

    HWND window_ = nullptr;
    WNDPROC original_ = nullptr;
    LONG_PTR style_ = 0, exStyle_ = 0;
    RECT rect_{};
    HeldKeys held_;
    bool repaint_ = true;
    bool reshaped_ = true;
};

}  // namespace platform::gdi
