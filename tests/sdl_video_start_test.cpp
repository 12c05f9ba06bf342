// SPDX-License-Identifier: MIT
// The X11 screen that a DISPLAY value names, which decides whether SDL may
// place the window by XRandR (screen 0) or must keep to the default screen.
#include <gtest/gtest.h>

#include "platform/sdl/video_start.h"

using platform::sdl::X11ScreenNumber;

TEST(X11ScreenNumber, ReadsTheScreenAfterTheDisplayNumber) {
    const struct {
        const char* display;
        int screen;
    } cases[] = {
        {":0", 0},
        {":1.1", 1},
        {":99.2", 2},
        {"localhost:10.0", 0},
        {"host.example.org:0.1", 1},  // dots in the host name are not the screen's
        {"[::1]:3.1", 1},             // nor are an IPv6 address's colons
        {"/tmp/launch-a.b/org.x:0", 0},
        {":0.", -1},
        {":0.x", -1},
        {":0.12345678901", -1},  // no number that overflows
        {"no display", -1},
        {nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display == nullptr ? "(unset)" : c.display);
        EXPECT_EQ(X11ScreenNumber(c.display), c.screen);
    }
}
