// SPDX-License-Identifier: MIT
// Where each part of a vertex lies, from its flexible vertex format code.
#pragma once

#include <d3d8.h>

namespace d3d8 {

struct VertexLayout {
    UINT size = 0;                // bytes per vertex
    bool pretransformed = false;  // XYZRHW: screen x, y, depth z and 1/w
    int diffuseOffset = -1;       // -1: none (the vertex is white)
    int textureOffset = -1;       // first texture coordinate pair; -1: none
};

// False for codes the device cannot read: no position, blend weights, or
// texture coordinates other than pairs.
bool ParseVertexFormat(DWORD fvf, VertexLayout* layout);

}  // namespace d3d8
