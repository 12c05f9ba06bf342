// The keys a window has seen go down and not yet come up, and the releases
// that stand for them when the window loses the keyboard: Windows sends a
// key's release to whichever window has the keyboard by then, so without
// them a held arrow would go on walking.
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
    // Every keyboard message that reaches the window.
    void Observe(UINT message, WPARAM key, LPARAM lParam);

    // A WM_KEYUP for each held key but Escape, whose release would end the
    // run although the user never let go of it here; all of them forgotten.
    std::vector<KeyRelease> TakeReleases();

private:
    std::map<WPARAM, LPARAM> held_;  // the key's last WM_KEYDOWN lParam
};

}  // namespace platform::gdi
