// SPDX-License-Identifier: MIT
// What stays fixed for one draw, and its translation from the device's
// Direct3D state: depth test, colour source and target format become one
// span function and the rows, texture and compare it works with.
#pragma once

#include <d3d8.h>

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/framebuffer.h"
#include "platform/d3d8/span.h"

namespace d3d8 {

class Texture;

struct DrawState {
    SpanFunction span = nullptr;
    SpanSetup setup;      // target, depth, texture; planes are filled per triangle
    PixelRect scissor{};  // the viewport's pixels
    D3DVIEWPORT8 viewport{};
    D3DCULL cull = D3DCULL_CCW;
    bool needsTexture = false;
    bool needsDiffuse = false;
    double depthScale = 0;  // the depth format's largest value; 0 without depth test
};

// `texture` is stage 0's, null when none is bound (the sampler then reads
// opaque white). The surfaces are written through the result.
DrawState MakeDrawState(const DeviceState& state, ColourSurface& target, DepthSurface& depth,
                        const Texture* texture);

}  // namespace d3d8
