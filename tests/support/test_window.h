// SPDX-License-Identifier: MIT
// A hidden window of a test-only class, for calls that need a real window
// handle (a full-screen device needs one), with the default window procedure
// or the one given.
#pragma once

#include <windows.h>

namespace test_support {

class TestWindow {
public:
    explicit TestWindow(WNDPROC procedure = DefWindowProcA);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND handle() const { return window_; }

private:
    HWND window_;
};

}  // namespace test_support
