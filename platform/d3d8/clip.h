// SPDX-License-Identifier: MIT
// Clip stage, in homogeneous space: every triangle against 0 <= z <= w
// (exactly, wherever it crosses the near or far plane or reaches behind the
// eye), and against the x and y planes of a guard band around the viewport;
// inside the guard band the rasteriser's scissor trims to the viewport.
#pragma once

#include <cstdint>

#include "platform/d3d8/transform.h"

namespace d3d8 {

// Near, far and guard planes; three triangles' worth of vertices at most.
constexpr int kMaxClippedVertices = 3 + 6;

struct ClipVolume {
    float guardX = 1, guardY = 1;  // guard band half-sizes in units of w
};

// Which planes a vertex lies outside: guard band and near/far in the low six
// bits, the viewport's own x and y planes above (for early rejection).
uint32_t ClipCodes(const ClipVertex& v, const ClipVolume& volume);

// The visible part of the triangle as a convex polygon (0 when nothing is
// left), in the order of the input, so the winding is kept.
int ClipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, uint32_t codeA,
                 uint32_t codeB, uint32_t codeC, const ClipVolume& volume,
                 ClipVertex out[kMaxClippedVertices]);

}  // namespace d3d8
