// The renderer path's picture: the frame uploaded into a streaming texture
// and drawn by the renderer (on a GPU, scaled there) into the letterbox of
// the renderer's output, nearest-neighbour as on the fast path, bars black.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::sdl {

class RendererPainter {
public:
    ~RendererPainter() { Release(); }

    // Draws the frame (SDL_RenderPresent shows it); false when no texture
    // could be made for it.
    bool Paint(SDL_Renderer* renderer, const FrameImage& frame);

    // Destroys the texture: before its renderer goes.
    void Release();
    // Forgets the texture without a call to SDL (its display is gone).
    void Abandon() {
        texture_ = nullptr;
        Release();
    }

private:
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> unpacked_;
};

}  // namespace platform::sdl
