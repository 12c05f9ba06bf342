// SPDX-License-Identifier: MIT
// The Win32 stand-in: window classes, the life of a window and the messages
// it is sent on the way, the queue's order and filters, and calls on handles
// that are bogus or gone.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/seams/input.h"
#include "support/platform_reset.h"

namespace {

// Calls the window, class and queue functions directly and compares their results with what a
// recording window procedure stored in g_seen. The fixture registers "Test Class" before each of
// its tests, Create opens a window of that class, and Drain empties the queue. A message sent to a
// window therefore shows up in g_seen at once, while a posted one shows up in Drain and reaches
// g_seen only when dispatched. g_seen and g_createResult outlive a test, so SetUp resets them, and
// tests clear g_seen again once the creation messages no longer matter.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Kept in order of arrival, nested sends included: a message is stored before it is handled, so
// WM_CLOSE stands ahead of the WM_DESTROY it causes.
std::vector<Seen> g_seen;
// The answer to WM_CREATE: 0 lets the creation go on, -1 makes CreateWindowExA tear the window
// down and return null.
LRESULT g_createResult = 0;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({window, message, wParam, lParam});
    if (message == WM_CREATE) return g_createResult;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Drops the handles and parameters so that a whole sequence can be compared at once; tests that
// care about those read g_seen by index.
std::vector<UINT> SeenMessages() {
    std::vector<UINT> messages;
    for (const Seen& seen : g_seen) messages.push_back(seen.message);
    return messages;
}

// Fetched during static initialisation, ahead of the tests. It can stand for the owner of the
// class later on because the call gives the same handle each time, which SystemServices checks.
const HINSTANCE kModule = GetModuleHandleA(nullptr);

// Gives a record that registration accepts when the name is usable and free; tests then spoil one
// field to see it refused. The record holds the caller's pointer, so the name must outlive it.
WNDCLASSEXA ClassRecord(const char* name) {
    WNDCLASSEXA record{};
    record.cbSize = sizeof record;
    record.lpfnWndProc = RecordingProc;
    record.hInstance = kModule;
    record.lpszClassName = name;
    return record;
}

class Win32 : public ::testing::Test {
protected:
    // As a member it is constructed before SetUp and destroyed after the test body, so its work
    // encloses the registration below.
    test_support::PlatformReset platformReset;

    void SetUp() override {
        g_seen.clear();
        g_createResult = 0;
        const WNDCLASSEXA record = ClassRecord("Test Class");
        // A fatal failure in SetUp makes googletest skip the test body, which could create no
        // window without the class.
        ASSERT_NE(RegisterClassExA(&record), 0);
    }

    // The default style lacks WS_VISIBLE, so the window starts hidden.
    static HWND Create(DWORD style = WS_OVERLAPPEDWINDOW) {
        return CreateWindowExA(0, "Test Class", "caption", style, 0, 0, 640, 480, nullptr, nullptr,
                               kModule, nullptr);
    }

    // Takes every message now queued, in the order PeekMessageA hands them out.
    static std::vector<MSG> Drain() {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            // PeekMessageA returns TRUE for the quit as well. Stopping here makes WM_QUIT the last
            // element whenever it is present, and no further peek follows it.
            if (msg.message == WM_QUIT) break;
        }
        return taken;
    }
};

TEST_F(Win32, WindowLifeSendsItsMessagesAtOnceAndIsMirrored) {
    const HWND window = Create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(platform::headless::MirroredWindow(), window);
    EXPECT_FALSE(platform::headless::MirroredWindowShown());

    g_seen.clear();
    EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT));  // it was hidden
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(platform::headless::MirroredWindowShown());
    EXPECT_TRUE(ShowWindow(window, SW_SHOWDEFAULT));  // already visible: nothing sent
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_TRUE(UpdateWindow(window));  // painted already
    // Four calls, two messages: the first ShowWindow and the first UpdateWindow send one each,
    // their repeats send none.
    ASSERT_EQ(SeenMessages(), (std::vector<UINT>{WM_SHOWWINDOW, WM_PAINT}));
    EXPECT_EQ(g_seen[0].wParam, static_cast<WPARAM>(TRUE));

    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(platform::headless::MirroredWindow(), nullptr);
    EXPECT_TRUE(Drain().empty());  // nothing was posted on the way
}

TEST_F(Win32, CreationRefusedByTheProcedureLeavesNoWindow) {
    g_createResult = -1;
    EXPECT_EQ(Create(), nullptr);
    // The refusal comes after WM_NCCREATE, so the procedure still gets both destruction messages
    // and can release what it set up.
    EXPECT_EQ(SeenMessages(),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(platform::headless::MirroredWindow(), nullptr);

    g_seen.clear();
    EXPECT_EQ(
        CreateWindowExA(0, "No Such Class", "", 0, 0, 0, 1, 1, nullptr, nullptr, kModule, nullptr),
        nullptr);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(Win32, ClassesAreRegisteredOnceAndOutliveTheirWindows) {
    // Differs only in case from the name SetUp registered, so it counts as taken.
    const WNDCLASSEXA duplicate = ClassRecord("TEST class");  // names ignore case
    EXPECT_EQ(RegisterClassExA(&duplicate), 0);

    // Each record breaks one rule: size, procedure, empty name, null name, atom for a name. The
    // letters are names not registered elsewhere in the test, so a refusal cannot come from a
    // clash.
    WNDCLASSEXA bad[5] = {ClassRecord("a"), ClassRecord("b"), ClassRecord(""), ClassRecord(nullptr),
                          ClassRecord("c")};
    bad[0].cbSize = 4;
    bad[1].lpfnWndProc = nullptr;
    // MAKEINTRESOURCEA makes a pointer whose value is the number itself. Registration has to
    // recognise it before reading the name as a string.
    bad[4].lpszClassName = MAKEINTRESOURCEA(0xC000);  // an atom, not a name
    for (const WNDCLASSEXA& record : bad) EXPECT_EQ(RegisterClassExA(&record), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);

    const HWND window = Create();
    EXPECT_FALSE(UnregisterClassA("Test Class", kModule));  // a window still uses it
    DestroyWindow(window);
    EXPECT_FALSE(UnregisterClassA("Test Class", nullptr));  // another module's class
    // The two refused attempts left the class registered, so this one succeeds, and only once.
    EXPECT_TRUE(UnregisterClassA("Test Class", kModule));
    EXPECT_FALSE(UnregisterClassA("Test Class", kModule));
    EXPECT_FALSE(UnregisterClassA(nullptr, kModule));
    EXPECT_EQ(Create(), nullptr);

    const WNDCLASSEXA again = ClassRecord("Test Class");
    EXPECT_NE(RegisterClassExA(&again), 0);
}

TEST_F(Win32, QueueHandsOutPostedThenInputThenQuit) {
    const HWND window = Create();
    // Input, posted messages and the quit are queued interleaved, so the order checked below must
    // come from their kind and not from the time of the call.
    ASSERT_TRUE(platform::PostInputMessage(window, WM_KEYDOWN, VK_UP, 1));
    ASSERT_TRUE(PostMessageA(window, WM_USER + 1, 0, 0));
    PostQuitMessage(7);
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 2, 0, 0));  // a message for the thread
    ASSERT_TRUE(platform::PostInputMessage(window, WM_KEYUP, VK_UP, 2));
    ASSERT_TRUE(PostMessageA(window, WM_USER + 3, 0, 0));

    MSG peeked{};
    for (int i = 0; i < 2; ++i) {  // PM_NOREMOVE leaves it first in line
        ASSERT_TRUE(PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(peeked.message, static_cast<UINT>(WM_USER + 1));
        EXPECT_EQ(peeked.hwnd, window);
    }

    const std::vector<MSG> taken = Drain();
    std::vector<UINT> order;
    for (const MSG& msg : taken) order.push_back(msg.message);
    // Queued as KEYDOWN, +1, quit, +2, KEYUP, +3. Each kind keeps its own first-in, first-out
    // order, and the quit waits until the others are gone.
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_KEYDOWN, WM_KEYUP,
                                        WM_QUIT}));
    ASSERT_EQ(taken.size(), 6u);
    EXPECT_EQ(taken[3].wParam, static_cast<WPARAM>(VK_UP));
    EXPECT_EQ(taken[4].lParam, 2);
    EXPECT_EQ(taken[5].hwnd, nullptr);
    // The exit code given to PostQuitMessage travels in wParam.
    EXPECT_EQ(taken[5].wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&peeked, nullptr, 0, 0, PM_REMOVE));  // the quit was taken
}

TEST_F(Win32, EmptyQueueAsksTheBackendForInputOncePerPeek) {
    const HWND window = Create();
    int pumps = 0;
    // The hook adds nothing on its first run and a key on its second. It captures locals by
    // reference, so it must not run after this test body ends.
    platform::headless::SetIdleHook([&](unsigned) {
        if (++pumps == 2) platform::PostInputMessage(window, WM_KEYDOWN, VK_LEFT, 0);
    });
    MSG msg{};
    // One pump that brings nothing ends the peek with FALSE; it does not wait or pump again.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(pumps, 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // posted while pumping
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));

    // The key was removed above, so this message alone is what keeps the hook from running.
    PostMessageA(window, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(pumps, 2);  // something was queued: no pump
}

TEST_F(Win32, PeekFiltersByWindowAndRangeButAlwaysGivesTheQuit) {
    const HWND first = Create();
    const HWND second = Create();
    PostMessageA(first, WM_USER + 1, 0, 0);
    PostMessageA(second, WM_USER + 2, 0, 0);
    PostMessageA(nullptr, WM_USER + 3, 0, 0);
    PostMessageA(first, WM_KEYDOWN, 0, 0);

    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    // The handle -1 matches only messages posted without a window; a null filter would match those
    // of the windows too.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    // Both ends of the range are included. The WM_USER + 1 queued earlier for the same window is
    // passed over and stays.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_FALSE(PeekMessageA(&msg, second, 0, 0, PM_REMOVE));

    PostQuitMessage(0);
    // WM_QUIT has no window and its number, 0x12, lies below the range 0x100 to 0x101, yet it
    // passes both filters.
    ASSERT_TRUE(PeekMessageA(&msg, second, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // The first message posted is still here: filtering skips messages without discarding them.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(Win32, DispatchCallsTheWindowsProcedureAndQuitGoesNowhere) {
    const HWND window = Create();
    g_seen.clear();
    PostMessageA(window, WM_USER, 5, 6);
    PostQuitMessage(0);
    for (const MSG& msg : Drain()) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Two messages were dispatched but one was recorded: the quit carries a null window, so there
    // is no procedure to call.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].window, window);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(g_seen[0].wParam, 5u);
    EXPECT_EQ(g_seen[0].lParam, 6);
}

TEST_F(Win32, CloseDestroysTheWindowThroughTheDefaultHandling) {
    const HWND window = Create();
    PostMessageA(window, WM_USER, 0, 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    PostMessageA(window, WM_USER + 1, 0, 0);
    platform::PostInputMessage(window, WM_KEYDOWN, VK_UP, 0);
    g_seen.clear();

    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    // The last three arrive within one DispatchMessageA: the procedure hands WM_CLOSE to
    // DefWindowProcA, which destroys the window, and that calls the procedure again twice.
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_USER, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(Drain().empty());  // what was queued for the window went with it
}

TEST_F(Win32, AltF4AsksForTheCloseThroughTheSystemCommand) {
    const HWND window = Create();
    // The third argument sets bit 29, so alt is 0x20000001 and noAlt is 1.
    const LPARAM alt = platform::KeyMessageLParam(false, false, true);
    const LPARAM noAlt = platform::KeyMessageLParam(false, false, false);
    // F4 without Alt (F10 held, say), another key with Alt, another command: nothing.
    DefWindowProcA(window, WM_SYSKEYDOWN, VK_F4, noAlt);
    DefWindowProcA(window, WM_SYSKEYDOWN, VK_UP, alt);
    DefWindowProcA(window, WM_KEYDOWN, VK_F4, alt);
    // The low four bits of a system command's wParam are reserved for the system, so 0x10 is the
    // smallest step that makes it another command.
    DefWindowProcA(window, WM_SYSCOMMAND, SC_CLOSE + 0x10, 0);
    EXPECT_TRUE(Drain().empty());
    EXPECT_TRUE(IsWindow(window));

    g_seen.clear();
    // Called directly, past the recording procedure, so the key itself is not in g_seen. The
    // command is posted, not sent: the window lives until the dispatch below.
    DefWindowProcA(window, WM_SYSKEYDOWN, VK_F4, alt);
    const std::vector<MSG> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(SC_CLOSE));
    DispatchMessageA(&posted[0]);
    EXPECT_EQ(SeenMessages(),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Win32, CallsOnBogusOrDestroyedHandlesFailSafely) {
    const HWND destroyed = Create();
    DestroyWindow(destroyed);
    g_seen.clear();
    // Three kinds of handle: one that was valid, one never handed out, and null.
    for (const HWND window : {destroyed, reinterpret_cast<HWND>(0x1234), HWND{}}) {
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_FALSE(DestroyWindow(window));
        EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT));
        EXPECT_FALSE(UpdateWindow(window));
        EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 0);
        EXPECT_FALSE(platform::PostInputMessage(window, WM_KEYDOWN, VK_UP, 0));
        MSG msg{};
        msg.hwnd = window;
        msg.message = WM_USER;
        EXPECT_EQ(DispatchMessageA(&msg), 0);
    }
    // Checked outside the loop because null is no failure for PostMessageA: it queues the message
    // for the thread.
    EXPECT_FALSE(PostMessageA(destroyed, WM_USER, 0, 0));
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(Drain().empty());
}

// Its checks run inside the outer DestroyWindow. Were the inner call accepted, it would send
// WM_DESTROY from within the handling of WM_DESTROY, over and over.
LRESULT CALLBACK DestroyAgainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({window, message, wParam, lParam});
    if (message == WM_DESTROY) {
        EXPECT_TRUE(IsWindow(window));        // still valid while it is told
        EXPECT_FALSE(DestroyWindow(window));  // already on its way
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(Win32, DestroyingAgainDuringDestructionIsRefused) {
    WNDCLASSEXA record = ClassRecord("Again");
    record.lpfnWndProc = DestroyAgainProc;
    ASSERT_NE(RegisterClassExA(&record), 0);
    const HWND window = CreateWindowExA(0, "Again", "", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                        kModule, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));  // WS_VISIBLE shows it at creation
    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(window));
    // A single pair of messages shows that the refused inner call sent nothing and did not cut the
    // outer destruction short.
    EXPECT_EQ(SeenMessages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(Win32, SystemServices) {
    platform::SimulatedPlatform simulated;
    simulated.screenWidth = 1280;
    simulated.screenHeight = 1024;
    platform::SimulatePlatform(simulated);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(77), 0);
    // Width and height stay set, so the zeros below come from the missing screen alone.
    simulated.hasScreen = false;
    platform::SimulatePlatform(simulated);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 0);

    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST(KeyMessageLParam, CarriesRepeatContextAndTransitionBits) {
    EXPECT_EQ(platform::KeyMessageLParam(false, false, false), 0x00000001);
    EXPECT_EQ(platform::KeyMessageLParam(false, true, true), 0x60000001);
    // The first argument sets bits 31 and 30 together even though the second is false: 0x80000000
    // + 0x40000000 + a repeat count of 1. The braces refuse narrowing, so LPARAM must be wider
    // than 32 bits, and the result must be positive, not sign-extended from bit 31.
    EXPECT_EQ(platform::KeyMessageLParam(true, false, false), LPARAM{0xC0000001});
    EXPECT_EQ(platform::KeyMessageLParam(true, false, true), LPARAM{0xE0000001});
}

}  // namespace
