// SPDX-License-Identifier: MIT
// The rectangles that send a frame's changed rows, each row whole: the X
// server copies a put of whole rows of the shared image straight from it,
// and anything narrower through its general blit (SurfacePainter::Paint).
// SDL's X11 window surface puts each rectangle it is given with a request of
// its own, so a band takes in the unchanged rows between two changed ones
// wherever copying them costs the server less than another request would.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {

// About what one more put request costs the X server, in pixels it copies.
inline constexpr int kRequestPixels = 2048;

// Rectangles `width` wide covering each row y where changed[y] is non-zero
// (row y at y, from 0), every one in exactly one: a changed row joins the
// band above it, with the unchanged rows between, while those rows' pixels
// come to at most `requestPixels`.
std::vector<SDL_Rect> RowBands(const std::vector<uint8_t>& changed, int width,
                               int requestPixels = kRequestPixels);

}  // namespace platform::sdl
