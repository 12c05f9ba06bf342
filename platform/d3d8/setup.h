// SPDX-License-Identifier: MIT
// Triangle setup: viewport transform, snapping, culling by screen winding,
// and the planes of 1/w, the perspective-divided attributes and depth that
// the span functions interpolate.
#pragma once

#include <d3d8.h>

#include "platform/d3d8/draw_state.h"
#include "platform/d3d8/transform.h"

namespace d3d8 {

// Clip space to screen: x' = X + (1 + x/w) W/2, y' = Y + (1 - y/w) H/2,
// z' = MinZ + z/w (MaxZ - MinZ).
ScreenVertex ToScreen(const ClipVertex& v, const D3DVIEWPORT8& viewport);

// Draws a convex polygon (a clipped triangle, or a triangle) as a fan.
void DrawPolygon(const ScreenVertex* vertices, int count, DrawState& state);

}  // namespace d3d8
