// SPDX-License-Identifier: MIT
// The rectangles that send the changed part of each row of a frame. SDL's X11
// window surface puts each rectangle it is given with a request of its own,
// so rows whose changed columns are alike go as one band: a band takes in
// the pixels between and around its rows' parts wherever copying them costs
// the server less than another request would. The window surface hands it
// whole rows (SurfacePainter::Paint says why): its bands join the changed
// rows and the short runs of unchanged ones between them.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backend/backend.h"

namespace platform::sdl {

// About what one more put request costs the X server, in pixels it copies.
inline constexpr int kRequestPixels = 2048;

// Rectangles covering each row's part of `rows` (row y at y, from 0), every
// changed pixel in exactly one: a row joins the band above it, and the rows
// left unchanged between them too, while the pixels this adds to the band
// cost at most `requestPixels` more than a band of its own would.
std::vector<SDL_Rect> Bands(const std::vector<ColumnSpan>& rows,
                            int requestPixels = kRequestPixels);

}  // namespace platform::sdl
