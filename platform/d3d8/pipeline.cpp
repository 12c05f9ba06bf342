// SPDX-License-Identifier: MIT
#include "platform/d3d8/pipeline.h"

#include "platform/d3d8/raster_conventions.h"

namespace d3d8 {
namespace {

// Vertex indices of triangle k. Strips alternate their winding back so that
// every triangle keeps the strip's orientation.
void TriangleIndices(D3DPRIMITIVETYPE type, UINT k, UINT index[3]) {
    switch (type) {
        case D3DPT_TRIANGLESTRIP:
            index[0] = k;
            // Odd triangles swap their last two vertices: k = 0 gives 0, 1, 2, k = 1 gives 1, 3, 2
            // and k = 2 gives 2, 3, 4.
            index[1] = (k & 1) ? k + 2 : k + 1;
            index[2] = (k & 1) ? k + 1 : k + 2;
            break;
        case D3DPT_TRIANGLEFAN:
            // Vertex 0 is shared by the whole fan, so k = 1 gives 0, 2, 3.
            index[0] = 0;
            index[1] = k + 1;
            index[2] = k + 2;
            break;
        default:
            index[0] = 3 * k;
            index[1] = 3 * k + 1;
            index[2] = 3 * k + 2;
            break;
    }
}

}  // namespace

// Zero also comes back for an empty draw and for a count whose vertex total would not fit, so the
// result alone does not tell these cases apart.
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT count) {
    if (count == 0) return 0;
    switch (type) {
        // 0x55555555 triangles need 0xFFFFFFFF vertices, the largest UINT; one more would wrap
        // round to 2.
        case D3DPT_TRIANGLELIST: return count > 0x55555555u ? 0 : 3 * count;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return count > 0xFFFFFFF0u ? 0 : count + 2;
        default: return 0;
    }
}

// The indices built from primitiveCount are not checked against vertexCount, so the input must
// hold at least VerticesFor(type, primitiveCount) vertices.
void Pipeline::Draw(const DrawInput& input, DrawState& state) {
    if (input.layout.pretransformed)
        DrawPretransformed(input, state);
    else
        DrawTransformed(input, state);
}

void Pipeline::DrawTransformed(const DrawInput& input, DrawState& state) {
    // Vertices are transformed and coded once, before assembly, so those shared within a strip or
    // fan are not worked out again.
    clipVertices_.resize(input.vertexCount);
    clipCodes_.resize(input.vertexCount);
    TransformVertices(input.layout, input.firstVertex, input.stride, input.vertexCount,
                      input.worldViewProjection, input.unlit, clipVertices_.data());

    const D3DVIEWPORT8& viewport = state.viewport;
    ClipVolume volume;
    // The viewport spans 2 units of x/w, so one pixel is 2 / Width. A band of 32 pixels on a width
    // of 640 would give 1.1.
    volume.guardX = 1.0f + 2.0f * kRaster.guardBandPixels / static_cast<float>(viewport.Width);
    volume.guardY = 1.0f + 2.0f * kRaster.guardBandPixels / static_cast<float>(viewport.Height);
    for (UINT i = 0; i < input.vertexCount; ++i)
        clipCodes_[i] = ClipCodes(clipVertices_[i], volume);

    ClipVertex polygon[kMaxClippedVertices];
    ScreenVertex screen[kMaxClippedVertices];
    for (UINT k = 0; k < input.primitiveCount; ++k) {
        UINT index[3];
        TriangleIndices(input.type, k, index);
        const int n = ClipTriangle(clipVertices_[index[0]], clipVertices_[index[1]],
                                   clipVertices_[index[2]], clipCodes_[index[0]],
                                   clipCodes_[index[1]], clipCodes_[index[2]], volume, polygon);
        if (n == 0) continue;
        bool behind = false;
        for (int i = 0; i < n; ++i) {
            // Written as a negation so that a NaN w is rejected along with zero and negative ones.
            // One such vertex drops the whole polygon.
            if (!(polygon[i].w > 0.0f)) behind = true;  // only a degenerate remnant
            screen[i] = ToScreen(polygon[i], viewport);
        }
        if (!behind) DrawPolygon(screen, n, state);
    }
}

void Pipeline::DrawPretransformed(const DrawInput& input, DrawState& state) {
    screenVertices_.resize(input.vertexCount);
    // These vertices are already in screen space, so they skip the clip codes and ClipTriangle and
    // reach DrawPolygon as plain triangles.
    ReadScreenVertices(input.layout, input.firstVertex, input.stride, input.vertexCount,
                       screenVertices_.data());
    for (UINT k = 0; k < input.primitiveCount; ++k) {
        UINT index[3];
        TriangleIndices(input.type, k, index);
        const ScreenVertex triangle[3] = {screenVertices_[index[0]], screenVertices_[index[1]],
                                          screenVertices_[index[2]]};
        DrawPolygon(triangle, 3, state);
    }
}

}  // namespace d3d8
