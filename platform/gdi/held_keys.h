// SPDX-License-Identifier: MIT
// The keys a window has seen go down and not yet come up, and the releases
// that stand for them when the window loses the keyboard: Windows sends a
// key's release to whichever window has the keyboard by then, so without
// them a held arrow would go on walking. And a key pressed plainly comes up
// plainly: with Alt pressed in between, Windows would send WM_SYSKEYUP,
// which the window procedure rightly ignores, and the walk would go on after
// Up is let go.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

namespace platform::gdi {

struct KeyRelease {
    WPARAM key = 0;
    LPARAM lParam = 0;  // as Windows would give it: scan code, extended bit, key up
};

class HeldKeys {
public:
    // Every keyboard message that reaches the window; returns the message
    // to pass on in its place: WM_KEYUP for a WM_SYSKEYUP of a key that went
    // down as WM_KEYDOWN, otherwise the message itself.
    UINT Observe(UINT message, WPARAM key, LPARAM lParam);

    // A WM_KEYUP for each held key but Escape, whose release would end the
    // run although the user never let go of it here; all of them forgotten.
    std::vector<KeyRelease> TakeReleases();

private:
    std::map<WPARAM, LPARAM> held_;  // the key's last WM_KEYDOWN lParam
};

}  // namespace platform::gdi
