// SPDX-License-Identifier: MIT
#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <stb_image.h>

#include "platform/sdl/window_icon_png.h"

namespace platform::sdl {

void SetWindowIcon(SDL_Window* window) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(kWindowIconPng, static_cast<int>(kWindowIconPngSize),
                                            &width, &height, &channels, 4);
    if (pixels == nullptr) return;
    // RGBA bytes in memory order, whatever the processor's byte order.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);  // SDL keeps a copy
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

}  // namespace platform::sdl
