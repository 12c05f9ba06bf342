// SPDX-License-Identifier: MIT
#include "platform/gdi/full_screen_window.h"

#include "platform/backend/desktop_keys.h"
#include "platform/backend/frame_watch.h"

namespace platform::gdi {
namespace {

// The window property through which the subclass finds its object.
const char kProperty[] = "TarviskFullScreenWindow";

}  // namespace

bool FullScreenWindow::TakeOver(HWND window, std::string* why, bool fullScreen) {
    return Take(window, why, fullScreen, false);
}

bool FullScreenWindow::WatchKeys(HWND window, std::string* why) {
    return Take(window, why, true, true);
}

bool FullScreenWindow::Take(HWND window, std::string* why, bool fullScreen, bool keysOnly) {
    const auto fail = [why](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (window_ != nullptr) return fail("a device window is already taken over");
    if (window == nullptr || !IsWindow(window)) return fail("the device window is not a window");
    if (GetPropA(window, kProperty) != nullptr)
        return fail("the device window is already taken over");
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return fail("the device window's monitor is unknown");
    if (!GetWindowRect(window, &rect_) || !SetPropA(window, kProperty, this))
        return fail("the device window cannot be taken over");

    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    if (original_ == nullptr) {  // every window has a procedure: this one cannot be had
        RemovePropA(window, kProperty);
        return fail("the device window cannot be taken over");
    }
    window_ = window;
    repaint_ = true;
    keysOnly_ = keysOnly;
    style_ = GetWindowLongPtrA(window, GWL_STYLE);
    exStyle_ = GetWindowLongPtrA(window, GWL_EXSTYLE);
    fullScreen_ = fullScreen;
    placed_ = false;
    if (!keysOnly_) Place();
    return true;
}

void FullScreenWindow::SetFullScreen(bool fullScreen) {
    if (window_ == nullptr || fullScreen == fullScreen_) return;
    // The window's place as a window, as the user left it.
    if (!fullScreen_) placed_ = GetWindowRect(window_, &windowRect_) != FALSE;
    fullScreen_ = fullScreen;
    Place();
}

// Shown or hidden as it was, either way.
void FullScreenWindow::Place() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const LONG_PTR visible = GetWindowLongPtrA(window_, GWL_STYLE) & WS_VISIBLE;
    const LONG_PTR style = style_ & ~static_cast<LONG_PTR>(WS_VISIBLE);
    repaint_ = true;
    if (fullScreen_) {
        // No frame and no caption; the system menu stays, for Alt+F4.
        SetWindowLongPtrA(window_, GWL_STYLE,
                          (style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME)) | WS_POPUP |
                              WS_SYSMENU | visible);
        SetWindowLongPtrA(window_, GWL_EXSTYLE,
                          exStyle_ & ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE |
                                                            WS_EX_DLGMODALFRAME));
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(window_, HWND_TOPMOST, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
        return;
    }
    LONG_PTR windowed = (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_OVERLAPPEDWINDOW;
    // The system's runtime stretches its back buffer over the client area:
    // its window keeps the picture's size.
    if (keysOnly_) windowed &= ~static_cast<LONG_PTR>(WS_THICKFRAME | WS_MAXIMIZEBOX);
    const LONG_PTR exStyle = exStyle_ & ~static_cast<LONG_PTR>(WS_EX_TOPMOST);
    SetWindowLongPtrA(window_, GWL_STYLE, windowed | visible);
    SetWindowLongPtrA(window_, GWL_EXSTYLE, exStyle);
    if (!placed_) {
        // A client area of the picture's own size, centred on the monitor's
        // work area (clear of the taskbar).
        RECT frame{0, 0, kWindowedWidth, kWindowedHeight};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(windowed), FALSE,
                           static_cast<DWORD>(exStyle));
        const RECT& work = monitor.rcWork;
        const LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
        const LONG left = work.left + (work.right - work.left - width) / 2;
        const LONG top = work.top + (work.bottom - work.top - height) / 2;
        windowRect_ = RECT{left, top > work.top ? top : work.top, 0, 0};
        windowRect_.right = windowRect_.left + width;
        windowRect_.bottom = windowRect_.top + height;
        placed_ = true;
    }
    SetWindowPos(window_, HWND_NOTOPMOST, windowRect_.left, windowRect_.top,
                 windowRect_.right - windowRect_.left, windowRect_.bottom - windowRect_.top,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void FullScreenWindow::Restore() {
    if (window_ == nullptr) return;
    const HWND window = window_;
    const WNDPROC original = original_;
    // Whoever subclassed the window after us keeps their place: only our
    // own procedure is taken out.
    if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Procedure))
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    const bool keysOnly = keysOnly_;
    Forget();
    if (keysOnly) return;
    const LONG_PTR visible = GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongPtrA(window, GWL_STYLE, (style_ & ~static_cast<LONG_PTR>(WS_VISIBLE)) | visible);
    SetWindowLongPtrA(window, GWL_EXSTYLE, exStyle_ & ~static_cast<LONG_PTR>(WS_EX_TOPMOST));
    SetWindowPos(window, HWND_NOTOPMOST, rect_.left, rect_.top, rect_.right - rect_.left,
                 rect_.bottom - rect_.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void FullScreenWindow::Forget() {
    RemovePropA(window_, kProperty);
    window_ = nullptr;
    original_ = nullptr;
    held_ = HeldKeys();
    fullScreen_ = true;
    placed_ = false;
    keysOnly_ = false;
}

bool FullScreenWindow::Answered(UINT message, WPARAM wParam, LPARAM lParam) {
    const DesktopKey desktop = ClassifyDesktopKey(message, wParam, lParam);
    if (desktop.toggleFullScreen) {
        if (fullScreenKey_) {
            fullScreenKey_();
        } else {
            SetFullScreen(!fullScreen_);
        }
    }
    if (desktop.saveScreenshot && screenshot_) screenshot_();
    return desktop.taken;
}

// Posted, so that they reach the window procedure through the message loop
// like the releases Windows would have sent.
void FullScreenWindow::ReleaseHeldKeys() {
    for (const KeyRelease& release : held_.TakeReleases())
        PostMessageA(window_, WM_KEYUP, release.key, release.lParam);
}

LRESULT CALLBACK FullScreenWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* self = static_cast<FullScreenWindow*>(GetPropA(window, kProperty));
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    const WNDPROC original = self->original_;
    if (self->keysOnly_) return self->WatchedKeys(window, message, wParam, lParam);
    switch (message) {
        case WM_SYSCHAR:
            if (self->Answered(message, wParam, lParam)) return 0;
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // Alt+Enter goes no further; F12 goes on.
            if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
                self->Answered(message, wParam, lParam))
                return 0;
            // While a demo plays the arrows, the keyboard's (which always
            // carry a scan code) are left out and the demo's go straight on.
            if (platform::KeyboardArrowsIgnored() && platform::IsArrowKey(wParam)) {
                if (((lParam >> 16) & 0xFF) != 0) return 0;
                break;
            }
            if (message == WM_SYSKEYDOWN) break;
            if (self->held_.Observe(message, wParam, lParam) != message) {
                message = WM_KEYUP;
                lParam &= ~static_cast<LPARAM>(1u << 29);  // Alt's bit: WM_KEYUP never has it
            }
            break;
        case WM_KILLFOCUS: self->ReleaseHeldKeys(); break;
        case WM_PAINT:
        case WM_ERASEBKGND:
        case WM_SIZE:
        case WM_SHOWWINDOW:
        case WM_DISPLAYCHANGE: self->repaint_ = true; break;
        case WM_SETCURSOR:
            // Full screen, no cursor over the picture; in a window, the class's arrow.
            if (self->fullScreen_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(nullptr);
                return TRUE;
            }
            break;
        case WM_ACTIVATEAPP:
            self->repaint_ = true;
            if (!self->fullScreen_) {
                if (wParam == FALSE) self->ReleaseHeldKeys();
            } else if (wParam == FALSE) {
                self->ReleaseHeldKeys();
                // Below every other window, topmost no more.
                SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            } else {
                SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            break;
        case WM_NCDESTROY:
            // The last message the window gets: from here on there is
            // nothing to give back.
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            self->Forget();
            break;
        default: break;
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

// The window of the system's runtime, which shapes it and shows its own
// cursor: the held keys and a demo's arrows are watched, and Alt+Enter and
// F12 where the device asks for them.
LRESULT FullScreenWindow::WatchedKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC original = original_;
    switch (message) {
        case WM_SYSCHAR:
            if (fullScreenKey_ && Answered(message, wParam, lParam)) return 0;
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            if (fullScreenKey_ && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
                Answered(message, wParam, lParam))
                return 0;
            // While a demo plays the arrows, the keyboard's are left out, as
            // on our device.
            if (platform::KeyboardArrowsIgnored() && platform::IsArrowKey(wParam)) {
                if (((lParam >> 16) & 0xFF) != 0) return 0;
                break;
            }
            if (message == WM_SYSKEYDOWN) break;
            if (held_.Observe(message, wParam, lParam) != message) {
                message = WM_KEYUP;
                lParam &= ~static_cast<LPARAM>(1u << 29);  // Alt's bit: WM_KEYUP never has it
            }
            break;
        case WM_KILLFOCUS: ReleaseHeldKeys(); break;
        case WM_ACTIVATEAPP:
            if (wParam == FALSE) ReleaseHeldKeys();
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            Forget();
            break;
        default: break;
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

}  // namespace platform::gdi
