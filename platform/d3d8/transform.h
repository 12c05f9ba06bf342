// SPDX-License-Identifier: MIT
// Vertex stage: reads the vertices of a draw from the stream and brings them
// to clip space (a point times world · view · projection, row vectors), or,
// for pretransformed vertices, takes their screen position as it stands.
#pragma once

#include <d3d8.h>

#include "platform/d3d8/vertex_format.h"

namespace d3d8 {

// Colour channels in 0..255; texture coordinates of the first set.
struct VertexAttributes {
    float red, green, blue;
    float u, v;
};

struct ClipVertex {
    float x, y, z, w;
    VertexAttributes a;
};

struct ScreenVertex {
    float x, y, z, rhw;  // pixels, depth 0..1, 1/w
    VertexAttributes a;
};

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

// `unlit`: the vertex colours stand as they are; otherwise lighting with no
// lights and the default (black) material leaves them black.
void TransformVertices(const VertexLayout& layout, const BYTE* first, UINT stride, UINT count,
                       const D3DMATRIX& worldViewProjection, bool unlit, ClipVertex* out);
void ReadScreenVertices(const VertexLayout& layout, const BYTE* first, UINT stride, UINT count,
                        ScreenVertex* out);

}  // namespace d3d8
