// SDL's keys as Win32 virtual keys.
#pragma once

#include <SDL.h>

namespace platform::sdl {

struct VirtualKey {
    unsigned code = 0;      // 0: a key the program has no virtual key for
    unsigned scanCode = 0;  // the PC keyboard's scan code, where it matters
    bool extended = false;  // the right-hand Ctrl/Alt, the arrows and the block above them
};

VirtualKey ToVirtualKey(const SDL_Keysym& key);

}  // namespace platform::sdl
