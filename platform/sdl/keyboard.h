// SPDX-License-Identifier: MIT
// SDL's key events as the key messages Windows posts: WM_SYSKEYDOWN and
// WM_SYSKEYUP for keys pressed while Alt is held without Ctrl (and for F10),
// so that Alt+arrows do not walk and Alt+Escape does not end the run;
// WM_KEYDOWN and WM_KEYUP for the others. And the rule for a window that
// loses the keyboard: every key still held is released, except Escape, whose
// release would end the run although the user never let go of it here.
#pragma once

#include <windows.h>
#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

namespace platform::sdl {

struct KeyMessage {
    UINT message = 0;
    WPARAM key = 0;
    LPARAM lParam = 0;
    bool operator==(const KeyMessage&) const = default;
};

class Keyboard {
public:
    // `focusReset`: the release is one that SDL makes up for a key still
    // held when the window lost the keyboard (see IsFocusReset).
    std::optional<KeyMessage> Key(const SDL_KeyboardEvent& event, bool focusReset);
    std::vector<KeyMessage> FocusLost();
    void Clear() { held_.clear(); }

private:
    struct Held {
        unsigned key;
        bool plain;  // a WM_KEYDOWN went out for it: it is released by WM_KEYUP
    };
    std::map<SDL_Scancode, Held> held_;
};

// SDL answers the loss of the keyboard focus with a release of every key it
// saw held, queued just before the focus-lost event: true for the release at
// `index` when only such releases stand between it and that event.
bool IsFocusReset(const std::vector<SDL_Event>& events, size_t index);

}  // namespace platform::sdl
