// SPDX-License-Identifier: MIT
// A presented frame drawn with GDI straight from the back buffer's memory:
// the buffer is described to GDI as a DIB of its own format (32- and 24-bit
// as they stand, 16-bit through their channel masks), so no frame is ever
// converted on the way.
#pragma once

#include <windows.h>

#include "platform/backend/backend.h"

namespace platform::gdi {

// Draws `frame` letterboxed into the rectangle (0, 0, width, height) of
// `dc`, its 4:3 shape kept and the bars black. False, and nothing drawn, for
// a frame that GDI cannot take as it stands.
bool DrawFrame(HDC dc, int width, int height, const FrameImage& frame);

}  // namespace platform::gdi
