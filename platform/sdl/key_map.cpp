// SPDX-License-Identifier: MIT
#include "platform/sdl/key_map.h"

#include <windows.h>

namespace platform::sdl {

unsigned ToVirtualKey(const SDL_Keysym& key) {
    // The number pad is found by where the key is, and NumLock decides what
    // it says, as on Windows: its arrows, or its digits (SDL lists 1 … 9, 0).
    if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_0) {
        const int digit = (key.scancode - SDL_SCANCODE_KP_1 + 1) % 10;
        if ((key.mod & KMOD_NUM) != 0) return VK_NUMPAD0 + digit;
        switch (digit) {
            case 8: return VK_UP;
            case 2: return VK_DOWN;
            case 4: return VK_LEFT;
            case 6: return VK_RIGHT;
            default: return 0;
        }
    }
    switch (key.scancode) {
        case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
        case SDL_SCANCODE_UP: return VK_UP;
        case SDL_SCANCODE_DOWN: return VK_DOWN;
        case SDL_SCANCODE_LEFT: return VK_LEFT;
        case SDL_SCANCODE_RIGHT: return VK_RIGHT;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return VK_MENU;
        case SDL_SCANCODE_F4: return VK_F4;
        case SDL_SCANCODE_F10: return VK_F10;
        case SDL_SCANCODE_F12: return VK_F12;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        default: return 0;
    }
}

}  // namespace platform::sdl
