// SPDX-License-Identifier: MIT
#include "platform/sdl/surface_painter.h"

namespace platform::sdl {

bool SurfacePainter::Supports(const SDL_Surface* surface) {
    if (surface == nullptr || surface->format == nullptr) return false;
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The surface shows the last frame, of this frame's size.
bool SurfacePainter::Continues(const SDL_Surface* surface, const FrameImage& frame) const {
    return shown_ && surface != nullptr && surface == painted_ &&
           surface->pixels == paintedPixels_ && surface->w == paintedWidth_ &&
           surface->h == paintedHeight_ && frame.width == frameWidth_ &&
           frame.height == frameHeight_;
}

bool SurfacePainter::Shows(const SDL_Surface* surface, const FrameImage& frame) const {
    return frame.unchanged && Continues(surface, frame);
}

SDL_Rect SurfacePainter::Paint(SDL_Surface* surface, const FrameImage& frame) {
    const SDL_Rect nothing{0, 0, 0, 0};
    const bool continues = Continues(surface, frame);
    shown_ = false;
    if (!Supports(surface) || surface->pixels == nullptr) return nothing;
    int pitch = 0;
    const uint32_t* pixels = XrgbPixels(frame, &unpacked_, &pitch);
    if (pixels == nullptr) return nothing;

    const bool fresh = surface != painted_ || surface->pixels != paintedPixels_ ||
                       surface->w != paintedWidth_ || surface->h != paintedHeight_;
    if (fresh) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        painted_ = surface;
        paintedPixels_ = surface->pixels;
        paintedWidth_ = surface->w;
        paintedHeight_ = surface->h;
    }
    const SDL_Rect target = Letterbox(surface->w, surface->h, frame.width, frame.height);
    auto* origin = static_cast<unsigned char*>(surface->pixels) +
                   static_cast<ptrdiff_t>(target.y) * surface->pitch +
                   static_cast<ptrdiff_t>(target.x) * 4;
    frameWidth_ = frame.width;
    frameHeight_ = frame.height;
    // Rows the window shows already are neither scaled nor sent again.
    const int top = continues ? frame.changedTop : 0;
    const int bottom = continues ? frame.changedBottom : frame.height;
    const auto [first, end] =
        scaler_.Scale(pixels, pitch, frame.width, frame.height, reinterpret_cast<uint32_t*>(origin),
                      surface->pitch, target.w, target.h, top, bottom);
    if (fresh) return SDL_Rect{0, 0, surface->w, surface->h};
    if (first >= end) return SDL_Rect{target.x, target.y, target.w, 0};
    return SDL_Rect{target.x, target.y + first, target.w, end - first};
}

}  // namespace platform::sdl
