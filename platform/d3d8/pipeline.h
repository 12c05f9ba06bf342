// SPDX-License-Identifier: MIT
// One draw call through the stages: vertices, primitive assembly, clipping,
// setup and rasterisation. Holds the scratch memory reused from draw to draw.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <vector>

#include "platform/d3d8/clip.h"
#include "platform/d3d8/setup.h"
#include "platform/d3d8/transform.h"
#include "platform/d3d8/vertex_format.h"

namespace d3d8 {

struct DrawInput {
    VertexLayout layout;
    const BYTE* firstVertex = nullptr;
    UINT stride = 0;
    UINT vertexCount = 0;
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
    D3DMATRIX worldViewProjection{};
    bool unlit = true;
};

// Vertices a draw of `count` primitives reads; 0 for types not drawn.
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT count);

class Pipeline {
public:
    void Draw(const DrawInput& input, DrawState& state);

private:
    void DrawTransformed(const DrawInput& input, DrawState& state);
    void DrawPretransformed(const DrawInput& input, DrawState& state);

    std::vector<ClipVertex> clipVertices_;
    std::vector<uint32_t> clipCodes_;
    std::vector<ScreenVertex> screenVertices_;
};

}  // namespace d3d8
