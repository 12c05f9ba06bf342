// SPDX-License-Identifier: MIT
#include "support/test_window.h"

namespace test_support {

namespace {
const char kClassName[] = "Tarvisk test window";
}

// Without WS_VISIBLE the window stays hidden. The procedure belongs to the window class, not to
// the single window, so it is set before registration.
TestWindow::TestWindow(WNDPROC procedure) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);  // already registered by an earlier test: fine
    window_ = CreateWindowExA(0, kClassName, "test", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
}

TestWindow::~TestWindow() {
    // A test may already have destroyed the window. It must go before the class, which cannot be
    // unregistered while one of its windows exists.
    if (IsWindow(window_)) DestroyWindow(window_);
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

}  // namespace test_support
