// SPDX-License-Identifier: MIT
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

    // Whether the window already shows this frame: it is unchanged, and the
    // last one was drawn with this renderer and presented.
    bool Shows(const SDL_Renderer* renderer, const FrameImage& frame) const {
        return frame.unchanged && shown_ && texture_ != nullptr && renderer == owner_ &&
               frame.width == width_ && frame.height == height_;
    }
    // The last drawn frame was presented.
    void Shown() { shown_ = true; }
    // The window lost its picture (exposed, resized, its targets reset).
    void Forget() { shown_ = false; }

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
    bool shown_ = false;
    bool uploaded_ = false;  // the texture holds the last frame painted
    std::vector<uint32_t> unpacked_;
};

}  // namespace platform::sdl
