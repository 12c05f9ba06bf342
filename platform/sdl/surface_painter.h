// SPDX-License-Identifier: MIT
// The fast path's picture: the frame scaled by our own scaler straight into
// the window's surface, which SDL shares with the X server (MIT-SHM) when no
// renderer stands between them. The black bars are filled once per surface;
// each frame writes only the picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/sdl/changed_rows.h"
#include "platform/sdl/scale.h"

namespace platform::sdl {

class SurfacePainter {
public:
    // 32 bits a pixel with red, green and blue where a D3D X8R8G8B8 frame
    // has them: the only surfaces painted here.
    static bool Supports(const SDL_Surface* surface);

    // Draws the frame and returns what has to be shown: the whole surface
    // when its bars were just filled, or else the whole rows that bound the
    // rows of the picture that changed since the frame shown last (none: no
    // height). Of those rows it writes only the columns that changed. No
    // width when nothing could be drawn.
    SDL_Rect Paint(SDL_Surface* surface, const FrameImage& frame);
    // The rectangles that send what the last Paint drew (the whole surface,
    // or bands of whole rows): what SDL is to show.
    const std::vector<SDL_Rect>& Parts() const { return parts_; }
    // The pixels the last Paint wrote into the surface.
    long long Written() const { return written_; }

    // Whether the window already shows this frame: it is unchanged, and the
    // last one was painted into this same surface and shown.
    bool Shows(const SDL_Surface* surface, const FrameImage& frame) const;
    // The last painted frame reached the screen.
    void Shown() { shown_ = true; }

    // The surface's bars must be filled again, and the picture painted (it
    // was resized, replaced or exposed).
    void Forget() {
        painted_ = nullptr;
        shown_ = false;
    }

private:
    bool Continues(const SDL_Surface* surface, const FrameImage& frame) const;

    const SDL_Surface* painted_ = nullptr;
    const void* paintedPixels_ = nullptr;
    int paintedWidth_ = 0, paintedHeight_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool shown_ = false;
    Scaler scaler_;
    std::vector<uint32_t> unpacked_;
    // Of each source row the output columns to write; of each output row
    // whether it is sent.
    std::vector<ColumnSpan> sourceParts_;
    std::vector<uint8_t> sentRows_;
    std::vector<SDL_Rect> parts_;
    long long written_ = 0;
};

}  // namespace platform::sdl
