// SPDX-License-Identifier: MIT
// The keys the platform answers itself, as desktop programs do: Alt+Enter
// switches between full screen and a window and never reaches the window
// procedure; F12 saves the picture on the screen and goes on to it. Every
// other key, Alt alone, Alt+F4 and Alt+Space among them, is left alone.
#pragma once

#include <windows.h>

namespace platform {

struct DesktopKey {
    bool toggleFullScreen = false;  // act on it: the first press of Alt+Enter
    bool saveScreenshot = false;    // act on it: the first press of F12
    bool taken = false;             // the window procedure does not see the message
    bool operator==(const DesktopKey&) const = default;
};

// For one keyboard message as Windows posts it (TranslateMessage's
// WM_SYSCHAR included).
DesktopKey ClassifyDesktopKey(UINT message, WPARAM key, LPARAM lParam);

}  // namespace platform

namespace platform {

// TARVISK_WINDOWED=1 starts the walk in a window, 0 (or unset, or empty)
// full screen; `known` is false for any other value, which means full screen.
bool StartsWindowed(const char* setting, bool* known);

// The window's client area when the walk starts in one: the picture's own size.
inline constexpr int kWindowedWidth = 800;
inline constexpr int kWindowedHeight = 600;

}  // namespace platform
