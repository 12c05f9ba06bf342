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
//
// Or, as a window: overlapped and resizable, its client area 800 × 600 at
// first, centred on its monitor, the cursor shown. Alt+Enter switches between
// the two, before the window procedure sees it (desktop_keys.h); F12 goes on
// to it, after the picture is asked for.
//
// Under the system's runtime, which shapes the window itself, only the keys
// are watched (WatchKeys); its Alt+Enter resets the device, then shapes the
// window with SetFullScreen.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/gdi/held_keys.h"

namespace platform::gdi {

class FullScreenWindow {
public:
    FullScreenWindow() = default;
    ~FullScreenWindow() { Restore(); }
    FullScreenWindow(const FullScreenWindow&) = delete;
    FullScreenWindow& operator=(const FullScreenWindow&) = delete;

    // False, with the reason, for a handle that is not a live window or one
    // already taken over.
    bool TakeOver(HWND window, std::string* why, bool fullScreen = true);
    // For the system's runtime, which shapes the window itself: only the
    // held keys are watched and released, and a demo's arrows kept apart
    // from the keyboard's (style, place, z-order and cursor are the
    // runtime's). Alt+Enter and F12 go on to the window procedure unless
    // OnFullScreenKey asks for them.
    bool WatchKeys(HWND window, std::string* why);
    // What Alt+Enter does in place of SetFullScreen: for the system's
    // runtime, which has to reset its device to switch (and then calls
    // SetFullScreen to shape the window).
    void OnFullScreenKey(std::function<void()> action) { fullScreenKey_ = std::move(action); }
    // Full screen or a window, for the window taken over.
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    // What F12 does, before the window procedure sees the key.
    void OnScreenshotKey(std::function<void()> action) { screenshot_ = std::move(action); }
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
    void Place();
    // Whether the subclass answers the key itself; false passes it on.
    bool Answered(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    WNDPROC original_ = nullptr;
    LONG_PTR style_ = 0, exStyle_ = 0;
    RECT rect_{};
    HeldKeys held_;
    bool repaint_ = true;
    bool Take(HWND window, std::string* why, bool fullScreen, bool keysOnly);
    LRESULT WatchedKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool keysOnly_ = false;
    bool fullScreen_ = true;
    bool placed_ = false;  // windowRect_ holds the window's place as a window
    RECT windowRect_{};
    std::function<void()> screenshot_;
    std::function<void()> fullScreenKey_;
};

}  // namespace platform::gdi
