// SPDX-License-Identifier: MIT
// Coverage: walks a triangle's rows and hands each row's covered pixels to
// the span function. Positions are snapped fixed point and every edge is
// stepped exactly in integers, so pixels are decided by the top-left rule
// with no rounding: triangles sharing an edge cover each pixel once.
#pragma once

#include <cstdint>

#include "platform/d3d8/framebuffer.h"
#include "platform/d3d8/span.h"

namespace d3d8 {

// A screen position in 1 / 2^subpixelBits pixels, relative to pixel centres.
struct FixedPoint {
    int32_t x, y;
};

void WalkTriangle(const FixedPoint vertices[3], const PixelRect& scissor, SpanFunction span,
                  const SpanSetup& setup);

}  // namespace d3d8
