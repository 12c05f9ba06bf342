// SPDX-License-Identifier: MIT
// The main window's procedure on a fresh application: the key map, Escape
// acting on its release, and what reaches the default handling.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "app/application.h"
#include "app/window_proc.h"
#include "platform/seams/win32_seams.h"
#include "support/platform_reset.h"

namespace {

struct DefaultCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const DefaultCall&) const = default;
};

std::vector<DefaultCall> g_defaultCalls;

void RecordDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_defaultCalls.push_back({window, message, wParam, lParam});
}

class WindowProcedure : public ::testing::Test {
protected:
    test_support::PlatformReset platformReset;

    void SetUp() override {
        WNDCLASSEXA record{};
        record.cbSize = sizeof record;
        record.lpfnWndProc = WindowProc;
        record.lpszClassName = "Tarvisk 4";
        ASSERT_NE(RegisterClassExA(&record), 0);
        window = CreateWindowExA(0, "Tarvisk 4", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        g_app = new Application;
        g_defaultCalls.clear();
        platform::SetDefaultProcedureObserver(RecordDefault);
    }
    void TearDown() override { DestroyApplication(); }

    std::vector<bool> Flags() const {
        return {g_app->keyUp, g_app->keyDown, g_app->keyLeft, g_app->keyRight};
    }

    bool QuitQueued() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_QUIT) return true;
        return false;
    }

    HWND window = nullptr;
};

TEST_F(WindowProcedure, EachArrowKeyDrivesOnlyItsOwnFlag) {
    const struct {
        WPARAM key;
        int flag;
    } arrows[] = {{VK_UP, 0}, {VK_DOWN, 1}, {VK_LEFT, 2}, {VK_RIGHT, 3}};
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.key);
        std::vector<bool> expected(4, false);
        g_defaultCalls.clear();

        EXPECT_EQ(WindowProc(window, WM_KEYUP, arrow.key, 11), 0);  // release never pressed
        EXPECT_EQ(Flags(), expected);

        expected[arrow.flag] = true;
        for (int repeat = 0; repeat < 3; ++repeat) {  // the press, then auto-repeat
            EXPECT_EQ(WindowProc(window, WM_KEYDOWN, arrow.key, 22 + repeat), 0);
            EXPECT_EQ(Flags(), expected);
        }
        EXPECT_EQ(WindowProc(window, WM_KEYUP, arrow.key, 33), 0);
        EXPECT_EQ(Flags(), std::vector<bool>(4, false));

        // Every one of these messages went on to the default handling unchanged.
        EXPECT_EQ(g_defaultCalls, (std::vector<DefaultCall>{{window, WM_KEYUP, arrow.key, 11},
                                                            {window, WM_KEYDOWN, arrow.key, 22},
                                                            {window, WM_KEYDOWN, arrow.key, 23},
                                                            {window, WM_KEYDOWN, arrow.key, 24},
                                                            {window, WM_KEYUP, arrow.key, 33}}));
    }
}

TEST_F(WindowProcedure, FlagsAreIndependentAndOtherKeysChangeNothing) {
    WindowProc(window, WM_KEYDOWN, VK_UP, 0);
    WindowProc(window, WM_KEYDOWN, VK_LEFT, 0);
    for (const WPARAM other : {WPARAM{VK_SPACE}, WPARAM{'W'}, WPARAM{VK_RETURN}, WPARAM{VK_F1}}) {
        WindowProc(window, WM_KEYDOWN, other, 0);
        WindowProc(window, WM_KEYUP, other, 0);
    }
    WindowProc(window, WM_CHAR, VK_UP, 0);  // not a key message: no flag
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, true, false}));
    WindowProc(window, WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(g_defaultCalls.size(), 12u);
}

TEST_F(WindowProcedure, EscapeEndsTheRunOnItsReleaseOnly) {
    EXPECT_EQ(WindowProc(window, WM_KEYDOWN, VK_ESCAPE, 5), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(QuitQueued());
    EXPECT_EQ(g_defaultCalls, (std::vector<DefaultCall>{{window, WM_KEYDOWN, VK_ESCAPE, 5}}));

    g_defaultCalls.clear();
    EXPECT_EQ(WindowProc(window, WM_KEYUP, VK_ESCAPE, 6), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(QuitQueued());
    // The release itself never reaches the default handling (WM_DESTROY is
    // answered by the procedure; only the final WM_NCDESTROY goes on).
    ASSERT_EQ(g_defaultCalls.size(), 1u);
    EXPECT_EQ(g_defaultCalls[0].message, static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowProcedure, AltOrF10AloneOpensNoKeyboardMenuAltF4StillCloses) {
    // SC_KEYMENU without a mnemonic key (a tap of Alt, or F10) is answered
    // here; the low four bits of wParam are the system's own.
    EXPECT_EQ(WindowProc(window, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    EXPECT_EQ(WindowProc(window, WM_SYSCOMMAND, SC_KEYMENU | 2, 0), 0);
    EXPECT_TRUE(g_defaultCalls.empty());
    EXPECT_TRUE(IsWindow(window));

    // Alt+F4's close goes on to the default handling, which ends the run.
    WindowProc(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_FALSE(g_defaultCalls.empty());
    EXPECT_EQ(g_defaultCalls[0], (DefaultCall{window, WM_SYSCOMMAND, SC_CLOSE, 0}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(QuitQueued());
}

TEST_F(WindowProcedure, AnyDestructionPostsTheQuit) {
    // The window manager's close: WM_CLOSE goes to the default handling,
    // which destroys the window; its WM_DESTROY posts the quit.
    PostMessageA(window, WM_CLOSE, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(window));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(WindowProcedure, KeysWithoutAnApplicationAreHarmless) {
    DestroyApplication();
    EXPECT_EQ(WindowProc(window, WM_KEYDOWN, VK_UP, 0), 0);
    EXPECT_EQ(WindowProc(window, WM_KEYUP, VK_UP, 0), 0);
    EXPECT_EQ(g_defaultCalls.size(), 2u);
}

}  // namespace
