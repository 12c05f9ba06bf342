// SPDX-License-Identifier: MIT
// The keys the platform answers before the window procedure: which messages
// switch the window, which save a picture, and which the window procedure
// never sees; and, through the Win32 stand-in's dispatch, that exactly those
// are held back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/desktop_keys.h"
#include "platform/seams/input.h"
#include "support/platform_reset.h"
#include "support/test_window.h"

namespace {

using platform::ClassifyDesktopKey;
using platform::DesktopKey;
using platform::KeyMessageLParam;

constexpr LPARAM kAltChar = LPARAM{1} << 29 | 1;

TEST(DesktopKeys, AltEnterIsTakenF12GoesOnAndOtherAltKeysKeepTheirMeaning) {
    const LPARAM press = KeyMessageLParam(false, false, false);
    const LPARAM altPress = KeyMessageLParam(false, false, true);
    const LPARAM altRepeat = KeyMessageLParam(false, true, true);
    const LPARAM altRelease = KeyMessageLParam(true, false, true);
    const struct {
        const char* what;
        UINT message;
        WPARAM key;
        LPARAM lParam;
        DesktopKey expected;  // toggle, screenshot, taken
    } cases[] = {
        {"Alt+Enter", WM_SYSKEYDOWN, VK_RETURN, altPress, {true, false, true}},
        {"Alt+Enter held", WM_SYSKEYDOWN, VK_RETURN, altRepeat, {false, false, true}},
        {"Alt+Enter's character", WM_SYSCHAR, '\r', kAltChar, {false, false, true}},
        {"Alt+Enter released", WM_SYSKEYUP, VK_RETURN, altRelease, {}},
        {"Enter", WM_KEYDOWN, VK_RETURN, press, {}},
        {"Ctrl+Alt+Enter (AltGr)", WM_KEYDOWN, VK_RETURN, altPress, {}},
        {"F10 then Enter", WM_SYSKEYDOWN, VK_RETURN, press, {}},
        {"Alt alone", WM_SYSKEYDOWN, VK_MENU, altPress, {}},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, altPress, {}},
        {"Alt+Space", WM_SYSKEYDOWN, VK_SPACE, altPress, {}},
        {"Alt+Space's character", WM_SYSCHAR, ' ', kAltChar, {}},
        {"F12", WM_KEYDOWN, VK_F12, press, {false, true, false}},
        {"Alt+F12", WM_SYSKEYDOWN, VK_F12, altPress, {false, true, false}},
        {"F12 held", WM_KEYDOWN, VK_F12, KeyMessageLParam(false, true, false), {}},
        {"F12 released", WM_KEYUP, VK_F12, KeyMessageLParam(true, false, false), {}},
        {"Up", WM_KEYDOWN, VK_UP, press, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyDesktopKey(c.message, c.key, c.lParam), c.expected) << c.what;
}

TEST(DesktopKeys, WindowedIsOneOrZero) {
    const struct {
        const char* setting;
        bool windowed, known;
    } cases[] = {{nullptr, false, true}, {"", false, true},     {"0", false, true},
                 {"1", true, true},      {"yes", false, false}, {"1 ", false, false}};
    for (const auto& c : cases) {
        bool known = !c.known;
        EXPECT_EQ(platform::StartsWindowed(c.setting, &known), c.windowed)
            << (c.setting ? c.setting : "unset");
        EXPECT_EQ(known, c.known);
    }
}

std::vector<MSG> g_seen;

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_SYSCHAR)
        g_seen.push_back(MSG{window, message, wParam, lParam, 0, {}});
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DesktopKeys, TheWindowProcedureNeverSeesAltEnterButSeesF12) {
    test_support::PlatformReset reset;
    test_support::TestWindow window(&Recording);
    g_seen.clear();
    const LPARAM altPress = KeyMessageLParam(false, false, true);
    platform::PostInputMessage(window.handle(), WM_SYSKEYDOWN, VK_RETURN, altPress);
    platform::PostInputMessage(window.handle(), WM_SYSCHAR, '\r', kAltChar);
    platform::PostInputMessage(window.handle(), WM_SYSKEYDOWN, VK_F4, altPress);
    platform::PostInputMessage(window.handle(), WM_KEYDOWN, VK_F12,
                               KeyMessageLParam(false, true, false));  // held: no picture
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSCOMMAND) continue;  // Alt+F4's close: not wanted here
        DispatchMessageA(&msg);
    }
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].wParam, WPARAM{VK_F4});
    EXPECT_EQ(g_seen[1].wParam, WPARAM{VK_F12});
}

}  // namespace
