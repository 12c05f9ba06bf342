// SPDX-License-Identifier: MIT
#include "platform/sdl/renderer_painter.h"

#include <algorithm>

#include "platform/sdl/scale.h"

namespace platform::sdl {

// Keeps one streaming texture for a renderer and frame size, uploads rows of the frame into it and
// redraws the renderer's whole output from it. Paint only draws: the caller presents and then
// calls Shown, which lets Shows skip an unchanged frame. Release resets all the state but the
// unpacking buffer, and skips SDL when the texture is already null, which Abandon relies on.
void RendererPainter::Release() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
    width_ = height_ = 0;
    shown_ = uploaded_ = false;
}

bool RendererPainter::Paint(SDL_Renderer* renderer, const FrameImage& frame) {
    int pitch = 0;
    const bool uploaded = uploaded_;
    // Cleared before the early returns, so that a failed paint leaves no claim about the texture
    // or the window.
    shown_ = uploaded_ = false;
    const uint32_t* pixels = XrgbPixels(frame, &unpacked_, &pitch);
    if (renderer == nullptr || pixels == nullptr) return false;
    if (texture_ == nullptr || owner_ != renderer || frame.width != width_ ||
        frame.height != height_) {
        Release();
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
        if (texture_ == nullptr) return false;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        owner_ = renderer;
        width_ = frame.width;
        height_ = frame.height;
    }
    // The texture holds the frame presented before, but for its changed rows.
    const bool continues =
        uploaded && owner_ == renderer && frame.width == width_ && frame.height == height_;
    const int top = continues ? std::clamp(frame.changedTop, 0, frame.height) : 0;
    // A bottom above the top is raised to it: rows 10 to 4 become 10 to 10, and nothing is
    // uploaded.
    const int bottom =
        continues ? std::clamp(frame.changedBottom, top, frame.height) : frame.height;
    if (bottom > top) {
        const SDL_Rect rows{0, top, frame.width, bottom - top};
        SDL_UpdateTexture(
            texture_, &rows,
            reinterpret_cast<const unsigned char*>(pixels) + static_cast<ptrdiff_t>(top) * pitch,
            pitch);
    }
    uploaded_ = true;

    int outputWidth = 0, outputHeight = 0;  // in pixels, which high-DPI screens multiply
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const SDL_Rect target = Letterbox(outputWidth, outputHeight, frame.width, frame.height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // The back buffer's content is undefined after a present, so bars and picture are drawn anew
    // even when few rows changed.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture_, nullptr, &target);
    return true;
}

}  // namespace platform::sdl
