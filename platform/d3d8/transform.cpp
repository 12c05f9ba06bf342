// SPDX-License-Identifier: MIT
#include "platform/d3d8/transform.h"

#include <cstring>

namespace d3d8 {
namespace {

VertexAttributes ReadAttributes(const VertexLayout& layout, const BYTE* vertex, bool unlit) {
    // A vertex without a diffuse colour is white, and one without texture coordinates has both at
    // 0; a negative offset marks the absent field.
    VertexAttributes a{255.0f, 255.0f, 255.0f, 0.0f, 0.0f};
    if (layout.diffuseOffset >= 0) {
        DWORD colour;
        // Copied bytewise, as the vertex data need not be aligned. 0x80FF4020 gives red 255, green
        // 64 and blue 32; the top byte is not used.
        std::memcpy(&colour, vertex + layout.diffuseOffset, 4);
        a.red = static_cast<float>((colour >> 16) & 0xFF);
        a.green = static_cast<float>((colour >> 8) & 0xFF);
        a.blue = static_cast<float>(colour & 0xFF);
    }
    // This also overrides a diffuse colour read above; the texture coordinates are unaffected.
    if (!unlit) a.red = a.green = a.blue = 0.0f;
    if (layout.textureOffset >= 0) {
        std::memcpy(&a.u, vertex + layout.textureOffset, 4);
        std::memcpy(&a.v, vertex + layout.textureOffset + 4, 4);
    }
    return a;
}

}  // namespace

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX out;
    // Vertices are row vectors here, so the product applies a first and then b.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                          a.m[r][3] * b.m[3][c];
    return out;
}

void TransformVertices(const VertexLayout& layout, const BYTE* first, UINT stride, UINT count,
                       const D3DMATRIX& m, bool unlit, ClipVertex* out) {
    for (UINT i = 0; i < count; ++i) {
        const BYTE* vertex = first + static_cast<size_t>(i) * stride;
        float p[3];
        std::memcpy(p, vertex, sizeof p);
        ClipVertex& v = out[i];
        // The position is the first three floats of the vertex, with an implied fourth component
        // of 1 that adds the matrix's last row. There is no division by w here.
        v.x = p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41;
        v.y = p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42;
        v.z = p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43;
        v.w = p[0] * m._14 + p[1] * m._24 + p[2] * m._34 + m._44;
        v.a = ReadAttributes(layout, vertex, unlit);
    }
}

void ReadScreenVertices(const VertexLayout& layout, const BYTE* first, UINT stride, UINT count,
                        ScreenVertex* out) {
    for (UINT i = 0; i < count; ++i) {
        const BYTE* vertex = first + static_cast<size_t>(i) * stride;
        float p[4];
        std::memcpy(p, vertex, sizeof p);
        // The four floats pass through unchanged, and unlit is true so that the vertex keeps its
        // own diffuse colour.
        out[i] = {p[0], p[1], p[2], p[3], ReadAttributes(layout, vertex, true)};
    }
}

}  // namespace d3d8
