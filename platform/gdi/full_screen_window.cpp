// SPDX-License-Identifier: MIT
#include "platform/gdi/full_screen_window.h"

#include "platform/backend/frame_watch.h"

namespace platform::gdi {
namespace {

// The window property through which the subclass finds its object.
const char kProperty[] = "TarviskFullScreenWindow";

}  // namespace

bool FullScreenWindow::TakeOver(HWND window, std::string* why, Shape shape) {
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
    reshaped_ = shape == Shape::FullScreen;
    if (!reshaped_) return true;
    style_ = GetWindowLongPtrA(window, GWL_STYLE);
    exStyle_ = GetWindowLongPtrA(window, GWL_EXSTYLE);

    // No frame and no caption; the system menu stays, for Alt+F4. Shown or
    // hidden as it was.
    SetWindowLongPtrA(
        window, GWL_STYLE,
        (style_ & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME)) | WS_POPUP | WS_SYSMENU);
    SetWindowLongPtrA(window, GWL_EXSTYLE,
                      exStyle_ & ~static_cast<LONG_PTR>(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE |
                                                        WS_EX_DLGMODALFRAME));
    const RECT& area = monitor.rcMonitor;
    SetWindowPos(window, HWND_TOPMOST, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    return true;
}

void FullScreenWindow::Restore() {
    if (window_ == nullptr) return;
    const HWND window = window_;
    const WNDPROC original = original_;
    // Whoever subclassed the window after us keeps their place: only our
    // own procedure is taken out.
    if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Procedure))
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    const bool reshaped = reshaped_;
    Forget();
    if (!reshaped) return;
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
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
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
        case WM_ACTIVATEAPP:
            self->repaint_ = true;
            if (wParam == FALSE) self->ReleaseHeldKeys();
            if (!self->reshaped_) break;
            if (wParam == FALSE) {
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

}  // namespace platform::gdi
