// SPDX-License-Identifier: MIT
#include "platform/sdl/keyboard.h"

#include "platform/sdl/key_map.h"
#include "platform/seams/input.h"

namespace platform::sdl {
namespace {

bool AltHeld(Uint16 mod) { return (mod & KMOD_ALT) != 0; }

// Ctrl with Alt is how Windows types AltGr: those keys stay ordinary.
bool SystemPress(unsigned key, Uint16 mod) {
    if ((mod & KMOD_CTRL) != 0) return false;
    return AltHeld(mod) || key == VK_F10;
}

}  // namespace

std::optional<KeyMessage> Keyboard::Key(const SDL_KeyboardEvent& event, bool focusReset) {
    const unsigned key = ToVirtualKey(event.keysym);
    if (key == 0) return std::nullopt;
    const SDL_Scancode scancode = event.keysym.scancode;
    const bool alt = AltHeld(event.keysym.mod);
    const auto held = held_.find(scancode);

    if (event.type == SDL_KEYDOWN) {
        const bool repeat = event.repeat != 0 || held != held_.end();
        const bool system = SystemPress(key, event.keysym.mod);
        const bool plainBefore = held != held_.end() && held->second.plain;
        held_[scancode] = {key, plainBefore || !system};
        return KeyMessage{system ? UINT{WM_SYSKEYDOWN} : UINT{WM_KEYDOWN}, key,
                          KeyMessageLParam(false, repeat, alt)};
    }

    // WM_KEYUP for a key that had any WM_KEYDOWN, so that what that set is
    // always cleared (where Windows would send WM_SYSKEYUP if Alt came
    // between); WM_SYSKEYUP for a key pressed only with Alt. A release whose
    // press was never seen is of the kind a press would be now.
    const bool system =
        held != held_.end() ? !held->second.plain : SystemPress(key, event.keysym.mod);
    if (held != held_.end()) held_.erase(held);
    if (focusReset && key == VK_ESCAPE) return std::nullopt;
    return KeyMessage{system ? UINT{WM_SYSKEYUP} : UINT{WM_KEYUP}, key,
                      KeyMessageLParam(true, false, alt)};
}

// For backends that lose the focus without SDL releasing the keys first.
std::vector<KeyMessage> Keyboard::FocusLost() {
    std::vector<KeyMessage> released;
    for (const auto& [scancode, held] : held_)
        if (held.key != VK_ESCAPE)
            released.push_back({held.plain ? UINT{WM_KEYUP} : UINT{WM_SYSKEYUP}, held.key,
                                KeyMessageLParam(true, false, false)});
    held_.clear();
    return released;
}

bool IsFocusReset(const std::vector<SDL_Event>& events, size_t index) {
    for (size_t i = index; i < events.size(); ++i) {
        const SDL_Event& event = events[i];
        if (event.type == SDL_KEYUP) continue;
        return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
               i > index;
    }
    return false;
}

}  // namespace platform::sdl
