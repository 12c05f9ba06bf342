// SPDX-License-Identifier: MIT
// The SDL backend's keys: the key map (the number pad and NumLock), the
// messages Windows posts with Alt held, the focus rule, and what those
// messages do to the program's own window procedure.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "app/application.h"
#include "app/window_proc.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/keyboard.h"
#include "platform/seams/input.h"
#include "support/platform_reset.h"
#include "support/test_window.h"

namespace {

using platform::sdl::IsFocusReset;
using platform::sdl::Keyboard;
using platform::sdl::KeyMessage;
using platform::sdl::ToVirtualKey;

// Hand-built SDL events go through the keyboard translation, and the Windows messages that come
// out are checked, first by themselves and then by their effect on the program's window. Events
// are handled in batches, because only what follows a key release tells whether it belongs to a
// focus loss. Keyboard remembers held keys and how they were pressed, so the order of events
// matters, and so does using the same object for related batches. The constants here are the
// lParam bits from which the expected messages are built.
constexpr LPARAM kAlt = LPARAM{1} << 29;
// Set on auto-repeats and, together with kReleased, on each release expected below; a first press
// has neither.
constexpr LPARAM kWasDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = LPARAM{1} << 31;

// SDL_Event is a union, so both type assignments reach the same storage. The modifiers must be
// passed in by hand: pressing Alt in one event does not set KMOD_LALT in the next.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                   bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}
SDL_Event Down(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    return KeyEvent(SDL_KEYDOWN, scancode, mod);
}
SDL_Event Repeat(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    return KeyEvent(SDL_KEYDOWN, scancode, mod, true);
}
SDL_Event Up(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    return KeyEvent(SDL_KEYUP, scancode, mod);
}
// Carries no key, so any releases it causes must come from what Keyboard remembers as held.
SDL_Event FocusLost() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

// What the backend makes of a batch of events, as it does in PumpEvents.
std::vector<KeyMessage> Translate(Keyboard& keyboard, const std::vector<SDL_Event>& events) {
    std::vector<KeyMessage> messages;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].type == SDL_KEYDOWN || events[i].type == SDL_KEYUP) {
            // The whole batch and the index go to IsFocusReset, so that it can look ahead. Key may
            // yield nothing, as for a key without a virtual key or an Escape release caused by a
            // focus loss.
            if (const auto message = keyboard.Key(events[i].key, IsFocusReset(events, i)))
                messages.push_back(*message);
        } else if (events[i].type == SDL_WINDOWEVENT) {
            // One focus loss can release several keys or none. Every window event is taken for a
            // focus loss here, so a batch may hold no other kind.
            for (const KeyMessage& message : keyboard.FocusLost()) messages.push_back(message);
        }
    }
    return messages;
}

// The number pad has scancodes of its own, so the same key gives an arrow or a digit depending on
// KMOD_NUM in the event: KP_8 is VK_UP without it and VK_NUMPAD8 with it. An expected 0 means that
// the key has no virtual key.
TEST(SdlKeyMap, NumberPadFollowsNumLockAsOnWindows) {
    const struct {
        SDL_Scancode scancode;
        Uint16 mod;
        unsigned expected;
    } cases[] = {
        {SDL_SCANCODE_KP_8, KMOD_NONE, VK_UP},
        {SDL_SCANCODE_KP_2, KMOD_NONE, VK_DOWN},
        {SDL_SCANCODE_KP_4, KMOD_NONE, VK_LEFT},
        {SDL_SCANCODE_KP_6, KMOD_NONE, VK_RIGHT},
        {SDL_SCANCODE_KP_8, KMOD_NUM, VK_NUMPAD8},
        {SDL_SCANCODE_KP_2, KMOD_NUM, VK_NUMPAD2},
        {SDL_SCANCODE_KP_0, KMOD_NUM, VK_NUMPAD0},
        {SDL_SCANCODE_KP_9, KMOD_NUM | KMOD_SHIFT, VK_NUMPAD9},
        {SDL_SCANCODE_KP_7, KMOD_NONE, 0},   // Home: nothing acts on it
        {SDL_SCANCODE_UP, KMOD_NUM, VK_UP},  // the arrow block ignores NumLock
        {SDL_SCANCODE_RIGHT, KMOD_NONE, VK_RIGHT},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, VK_ESCAPE},
        {SDL_SCANCODE_RALT, KMOD_RALT, VK_MENU},
        {SDL_SCANCODE_F4, KMOD_LALT, VK_F4},
        {SDL_SCANCODE_RETURN, KMOD_LALT, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, KMOD_NUM, VK_RETURN},
        {SDL_SCANCODE_F12, KMOD_NONE, VK_F12},
        {SDL_SCANCODE_A, KMOD_NONE, 0},
    };
    for (const auto& c : cases) {
        SDL_Keysym key{};
        key.scancode = c.scancode;
        key.mod = c.mod;
        EXPECT_EQ(ToVirtualKey(key), c.expected)
            << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
    }
}

// The message kind and the kAlt bit are decided separately. kAlt follows the modifiers of the
// event at hand, while a release takes its kind from how the key was pressed. With Alt let go
// first, Escape is released as WM_SYSKEYUP without kAlt; with Up held before Alt, it is released
// as WM_KEYUP with kAlt. AltGr sets kAlt yet stays plain, and F10 is a system key with no Alt at
// all. The 1 in each lParam is the repeat count.
TEST(SdlKeyboard, KeysPressedWithAltAreSystemKeys) {
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<KeyMessage> expected;
    } cases[] = {
        {"Alt+Up",
         {Down(SDL_SCANCODE_LALT, KMOD_LALT), Down(SDL_SCANCODE_UP, KMOD_LALT),
          Up(SDL_SCANCODE_UP, KMOD_LALT), Up(SDL_SCANCODE_LALT)},
         {{WM_SYSKEYDOWN, VK_MENU, 1 | kAlt},
          {WM_SYSKEYDOWN, VK_UP, 1 | kAlt},
          {WM_SYSKEYUP, VK_UP, 1 | kAlt | kWasDown | kReleased},
          {WM_SYSKEYUP, VK_MENU, 1 | kWasDown | kReleased}}},
        {"Alt+Escape, Alt let go first",
         {Down(SDL_SCANCODE_RALT, KMOD_RALT), Down(SDL_SCANCODE_ESCAPE, KMOD_RALT),
          Up(SDL_SCANCODE_RALT), Up(SDL_SCANCODE_ESCAPE)},
         {{WM_SYSKEYDOWN, VK_MENU, 1 | kAlt},
          {WM_SYSKEYDOWN, VK_ESCAPE, 1 | kAlt},
          {WM_SYSKEYUP, VK_MENU, 1 | kWasDown | kReleased},
          {WM_SYSKEYUP, VK_ESCAPE, 1 | kWasDown | kReleased}}},
        // Pressed plainly, so released plainly, or its flag would stay set.
        {"Up held, then Alt",
         {Down(SDL_SCANCODE_UP), Down(SDL_SCANCODE_LALT, KMOD_LALT),
          Repeat(SDL_SCANCODE_UP, KMOD_LALT), Up(SDL_SCANCODE_UP, KMOD_LALT)},
         {{WM_KEYDOWN, VK_UP, 1},
          {WM_SYSKEYDOWN, VK_MENU, 1 | kAlt},
          {WM_SYSKEYDOWN, VK_UP, 1 | kAlt | kWasDown},
          {WM_KEYUP, VK_UP, 1 | kAlt | kWasDown | kReleased}}},
        {"Ctrl+Alt (AltGr) keys stay plain",
         {Down(SDL_SCANCODE_UP, KMOD_LCTRL | KMOD_RALT),
          Up(SDL_SCANCODE_UP, KMOD_LCTRL | KMOD_RALT)},
         {{WM_KEYDOWN, VK_UP, 1 | kAlt}, {WM_KEYUP, VK_UP, 1 | kAlt | kWasDown | kReleased}}},
        {"F10 alone",
         {Down(SDL_SCANCODE_F10), Up(SDL_SCANCODE_F10)},
         {{WM_SYSKEYDOWN, VK_F10, 1}, {WM_SYSKEYUP, VK_F10, 1 | kWasDown | kReleased}}},
        {"auto-repeat",
         {Down(SDL_SCANCODE_DOWN), Repeat(SDL_SCANCODE_DOWN), Up(SDL_SCANCODE_DOWN)},
         {{WM_KEYDOWN, VK_DOWN, 1},
          {WM_KEYDOWN, VK_DOWN, 1 | kWasDown},
          {WM_KEYUP, VK_DOWN, 1 | kWasDown | kReleased}}},
        {"keys without a virtual key", {Down(SDL_SCANCODE_A), Up(SDL_SCANCODE_A)}, {}},
    };
    for (const auto& c : cases) {
        // A new object for each case, so that keys left held by one cannot change the next.
        Keyboard keyboard;
        EXPECT_EQ(Translate(keyboard, c.events), c.expected) << c.what;
    }
}

TEST(SdlKeyboard, LosingTheFocusReleasesHeldKeysButNeverEscape) {
    // SDL's own reset: releases queued just before the focus-lost event.
    Keyboard keyboard;
    // All three batches go through the one Keyboard. The later ones expect Escape's press without
    // kWasDown, so a focus loss must not leave it looking held.
    std::vector<SDL_Event> events = {Down(SDL_SCANCODE_ESCAPE), Down(SDL_SCANCODE_UP),
                                     Up(SDL_SCANCODE_UP), Up(SDL_SCANCODE_ESCAPE), FocusLost()};
    // Events 2 and 3 have nothing but releases between them and the focus loss at 4, so both count
    // as part of it.
    EXPECT_TRUE(IsFocusReset(events, 2));
    EXPECT_TRUE(IsFocusReset(events, 3));
    // Five events give three messages: Escape's release is dropped, and Up, already released by
    // the reset, is not released a second time by the focus loss.
    EXPECT_EQ(Translate(keyboard, events),
              (std::vector<KeyMessage>{{WM_KEYDOWN, VK_ESCAPE, 1},
                                       {WM_KEYDOWN, VK_UP, 1},
                                       {WM_KEYUP, VK_UP, 1 | kWasDown | kReleased}}));

    // No reset from SDL: the focus loss itself releases what is held.
    events = {Down(SDL_SCANCODE_LEFT), Down(SDL_SCANCODE_ESCAPE), FocusLost()};
    // Both keys are held when the focus goes, but only Left gets a release.
    EXPECT_EQ(Translate(keyboard, events),
              (std::vector<KeyMessage>{{WM_KEYDOWN, VK_LEFT, 1},
                                       {WM_KEYDOWN, VK_ESCAPE, 1},
                                       {WM_KEYUP, VK_LEFT, 1 | kWasDown | kReleased}}));

    // A release the user made still counts, even just before a focus loss
    // that a key press separates from it.
    events = {Down(SDL_SCANCODE_ESCAPE), Up(SDL_SCANCODE_ESCAPE), Down(SDL_SCANCODE_UP),
              FocusLost()};
    // The press of Up at index 2 stands between this release and the focus loss.
    EXPECT_FALSE(IsFocusReset(events, 1));
    EXPECT_EQ(Translate(keyboard, events),
              (std::vector<KeyMessage>{{WM_KEYDOWN, VK_ESCAPE, 1},
                                       {WM_KEYUP, VK_ESCAPE, 1 | kWasDown | kReleased},
                                       {WM_KEYDOWN, VK_UP, 1},
                                       {WM_KEYUP, VK_UP, 1 | kWasDown | kReleased}}));
    // A release that ends the batch with no focus loss after it is an ordinary one.
    EXPECT_FALSE(IsFocusReset({Up(SDL_SCANCODE_UP)}, 0));
}

// The translated messages through the program's own window procedure and
// our DefWindowProcA.
class SdlKeysInTheProgram : public ::testing::Test {
protected:
    test_support::PlatformReset platformReset;
    test_support::TestWindow programWindow{WindowProc};
    // Initialised from programWindow, so it must stay declared after it. platformReset comes first
    // and is therefore destroyed last, after the window.
    HWND window = programWindow.handle();

    void SetUp() override {
        ASSERT_NE(window, nullptr);
        // Held through the global, where the tests read the key flags after dispatch; TearDown
        // gives it up through DestroyApplication.
        g_app = new Application;
    }
    void TearDown() override { DestroyApplication(); }

    // Posts the keys, then dispatches the queue as the main loop does; true
    // once the quit message comes.
    bool Run(const std::vector<SDL_Event>& events) {
        // The whole batch is translated and posted before anything is dispatched, so the window
        // procedure sees the messages in event order.
        for (const KeyMessage& message : Translate(keyboard, events))
            platform::PostInputMessage(window, message.message, message.key, message.lParam);
        MSG msg;
        // PeekMessageA returns at once when the queue is empty, which ends the loop with false. It
        // also returns true for WM_QUIT, unlike GetMessageA, so the quit message has to be tested
        // for by hand.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return true;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return false;
    }

    // A member and not a local of Run, so held keys last from one call to the next: Up is pressed
    // with Alt in one batch and released in another, and its release must still be a system one.
    Keyboard keyboard;
};

TEST_F(SdlKeysInTheProgram, AltArrowsDoNotWalkAltEscapeDoesNotEndAltF4Closes) {
    // KP_4 comes without KMOD_NUM and so means Left. Both arrows arrive as WM_SYSKEYDOWN, which
    // must leave the walking flags alone.
    EXPECT_FALSE(Run({Down(SDL_SCANCODE_LALT, KMOD_LALT), Down(SDL_SCANCODE_UP, KMOD_LALT),
                      Down(SDL_SCANCODE_KP_4, KMOD_LALT)}));
    EXPECT_FALSE(g_app->keyUp);
    EXPECT_FALSE(g_app->keyLeft);
    // Here Escape is both pressed and released with Alt down, so it reaches the program only as
    // system messages and the window stays.
    EXPECT_FALSE(Run({Up(SDL_SCANCODE_UP, KMOD_LALT), Up(SDL_SCANCODE_KP_4, KMOD_LALT),
                      Down(SDL_SCANCODE_ESCAPE, KMOD_LALT), Up(SDL_SCANCODE_ESCAPE, KMOD_LALT)}));
    EXPECT_TRUE(IsWindow(window));

    // Held through the focus loss, Escape is never released here.
    EXPECT_FALSE(Run({Up(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_ESCAPE), Down(SDL_SCANCODE_KP_8),
                      Up(SDL_SCANCODE_KP_8), Up(SDL_SCANCODE_ESCAPE), FocusLost()}));
    // KP_8 without NumLock is Up, pressed plainly in this batch. Its release belongs to the focus
    // loss but must still get through, or the flag would stay set and the walk would go on.
    EXPECT_FALSE(g_app->keyUp);
    EXPECT_TRUE(IsWindow(window));

    // Comes last because it destroys the window that the earlier steps need. Run returns true only
    // when WM_QUIT was taken from the queue, so this checks both that the window closes and that
    // the main loop would end.
    EXPECT_TRUE(Run({Down(SDL_SCANCODE_LALT, KMOD_LALT), Down(SDL_SCANCODE_F4, KMOD_LALT)}));
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
