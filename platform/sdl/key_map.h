// SPDX-License-Identifier: MIT
// SDL's keys as the Win32 virtual keys that the program and the default
// window procedure act on.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// 0 for a key that nothing here acts on.
unsigned ToVirtualKey(const SDL_Keysym& key);

}  // namespace platform::sdl
