// SPDX-License-Identifier: MIT
#include "platform/sdl/surface_painter.h"

#include <algorithm>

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
    parts_.clear();
    written_ = 0;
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
    // Rows the window shows already are neither scaled nor sent again, nor
    // the parts of the others that hold what it shows.
    const int top = continues ? std::clamp(frame.changedTop, 0, frame.height) : 0;
    const int bottom =
        continues ? std::clamp(frame.changedBottom, top, frame.height) : frame.height;
    const bool columns = continues && frame.changedColumns != nullptr;
    scaler_.Prepare(frame.width, frame.height, target.w, target.h);
    sourceParts_.assign(frame.height, ColumnSpan{});
    const ColumnSpan whole = scaler_.OutputColumns({0, frame.width});
    for (int y = top; y < bottom; ++y)
        sourceParts_[y] =
            columns ? scaler_.OutputColumns({std::max(frame.changedColumns[y].begin, 0),
                                             std::min(frame.changedColumns[y].end, frame.width)})
                    : whole;
    const auto [first, end] =
        scaler_.Scale(pixels, pitch, frame.width, frame.height, reinterpret_cast<uint32_t*>(origin),
                      surface->pitch, target.w, target.h, top, bottom, sourceParts_.data());
    if (fresh) {
        written_ = static_cast<long long>(target.w) * target.h;
        parts_.push_back({0, 0, surface->w, surface->h});
        return parts_.front();
    }
    // Only the changed columns were written, but rows go whole, bars and
    // all: the X server copies a put of whole rows of the shared image
    // straight from it, row by row, and a narrower one through a pixmap and
    // its general blit, at about twice the cost a pixel (Xvfb, 3840 × 2160).
    sentRows_.assign(std::max(end - first, 0), 0);
    for (int y = first; y < end; ++y) {
        const ColumnSpan written = sourceParts_[scaler_.SourceRow(y)];
        written_ += written.end - written.begin;
        sentRows_[y - first] = !written.Empty();
    }
    parts_ = RowBands(sentRows_, surface->w);
    if (parts_.empty()) return SDL_Rect{target.x, target.y, target.w, 0};
    for (SDL_Rect& part : parts_) part.y += target.y + first;
    const int above = parts_.front().y, below = parts_.back().y + parts_.back().h;
    return SDL_Rect{0, above, surface->w, below - above};
}

}  // namespace platform::sdl
