// A hidden window of a test-only class, for calls that need a real window
// handle (a full-screen device needs one).
#pragma once

#include <windows.h>

namespace test_support {

class TestWindow {
public:
    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND handle() const { return window_; }

private:
    HWND window_;
};

}  // namespace test_support
