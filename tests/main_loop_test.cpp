// SPDX-License-Identifier: MIT
// The entry point and the main loop on the headless backend with the real
// device: what runs before the first frame, how a run ends, and the path
// through a failed start-up.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "app/application.h"
#include "app/window_proc.h"
#include "platform/headless/headless.h"
#include "platform/seams/input.h"
#include "support/platform_reset.h"
#include "support/scratch_dir.h"

namespace {

using test_support::ScratchDir;

class MainLoop : public ::testing::Test {
protected:
    test_support::PlatformReset platformReset;

    void TearDown() override { DestroyApplication(); }

    // Presses and releases a key as the keyboard would.
    static void Tap(HWND window, WPARAM key) {
        platform::PostInputMessage(window, WM_KEYDOWN, key,
                                   platform::KeyMessageLParam(false, false, false));
        platform::PostInputMessage(window, WM_KEYUP, key,
                                   platform::KeyMessageLParam(true, false, false));
    }

    ScratchDir dir;
};

TEST_F(MainLoop, MessagesWaitingAtTheStartAreHandledBeforeTheFirstFrame) {
    WNDCLASSEXA record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = WindowProc;
    record.lpszClassName = "Tarvisk 4";
    ASSERT_NE(RegisterClassExA(&record), 0);
    const HWND window = CreateWindowExA(0, "Tarvisk 4", "", WS_OVERLAPPEDWINDOW, 0, 0, 1920, 1080,
                                        nullptr, nullptr, nullptr, nullptr);
    g_app = new Application;
    ASSERT_TRUE(g_app->Initialise(window, 800, 600));

    platform::PostInputMessage(window, WM_KEYDOWN, VK_UP, 0);
    platform::PostInputMessage(window, WM_KEYDOWN, VK_LEFT, 0);
    std::vector<bool> heldAtFirstFrame;
    platform::headless::SetPresentHook([&](const platform::FrameImage&) {
        if (heldAtFirstFrame.empty()) heldAtFirstFrame = {g_app->keyUp, g_app->keyLeft};
    });
    std::vector<unsigned> idleAt;
    platform::headless::SetIdleHook([&](unsigned frames) {
        idleAt.push_back(frames);
        if (frames == 3) Tap(window, VK_ESCAPE);
    });

    g_app->RunMainLoop();
    EXPECT_EQ(heldAtFirstFrame, (std::vector<bool>{true, true}));
    EXPECT_EQ(g_app->frameCount, 3u);
    // The queue first ran dry after both keys were handled, before any frame.
    ASSERT_FALSE(idleAt.empty());
    EXPECT_EQ(idleAt.front(), 0u);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainLoop, WinMainRunsShowsAndTearsDown) {
    bool shownWhileRunning = false;
    platform::headless::SetIdleHook([&](unsigned frames) {
        shownWhileRunning = platform::headless::MirroredWindowShown();
        if (frames == 2) Tap(platform::headless::MirroredWindow(), VK_ESCAPE);
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_HIDE), 0);
    EXPECT_TRUE(shownWhileRunning);  // whatever show command it was given
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(platform::headless::FramesPresented(), 2u);

    const std::string log = dir.Read("log.txt");
    EXPECT_EQ(log.rfind("InitialiseD3D Started...\r\n", 0), 0u);
    EXPECT_NE(log.find("\tTotal Frame Count: 2\r\n"), std::string::npos);

    // The class went with the run: it can be registered afresh.
    WNDCLASSEXA record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = DefWindowProcA;
    record.lpszClassName = "Tarvisk 4";
    EXPECT_NE(RegisterClassExA(&record), 0);
}

TEST_F(MainLoop, FailedStartUpNeverShowsTheWindowNorRunsTheLoop) {
    platform::SimulatedPlatform simulated;
    simulated.noDirect3D = true;
    platform::SimulatePlatform(simulated);
    bool idle = false;
    platform::headless::SetIdleHook([&](unsigned) { idle = true; });

    EXPECT_EQ(WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT), 0);
    EXPECT_FALSE(idle);
    EXPECT_FALSE(platform::headless::MirroredWindowShown());
    EXPECT_NE(platform::headless::MirroredWindow(), nullptr);  // left hidden, not destroyed
    const std::string log = dir.Read("log.txt");
    EXPECT_EQ(log.rfind("InitialiseD3D Started...\r\n\tUnable to create DirectX8 "
                        "interface.\r\nStatistics:\r\n",
                        0),
              0u);
    EXPECT_NE(log.find("\tDuration (s): 0\r\n\tTotal Frame Count: 0\r\n"), std::string::npos);
}

}  // namespace
