// SPDX-License-Identifier: MIT
// The program's icon on its SDL window (the window manager's _NET_WM_ICON on
// X11): the 64 × 64 picture of assets/icon/, built into the program, so that
// it needs no file beside it.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// Sets the icon; a picture that cannot be decoded leaves the window without one.
void SetWindowIcon(SDL_Window* window);

}  // namespace platform::sdl
