// SPDX-License-Identifier: MIT
#include "platform/d3d8/vertex_format.h"

namespace d3d8 {

// Adds up the parts of a vertex in their memory order, so the running size is also the offset of
// the next part; *layout is written only on success.
bool ParseVertexFormat(DWORD fvf, VertexLayout* layout) {
    constexpr DWORD kKnown = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                             D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;
    if ((fvf & ~kKnown) != 0) return false;  // reserved bits or non-pair coordinates
    VertexLayout out;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: out.size = 12; break;
        case D3DFVF_XYZRHW:
            out.size = 16;
            out.pretransformed = true;
            break;
        default: return false;
    }
    if (fvf & D3DFVF_NORMAL) {
        if (out.pretransformed) return false;
        out.size += 12;
    }
    if (fvf & D3DFVF_PSIZE) out.size += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        out.diffuseOffset = static_cast<int>(out.size);
        out.size += 4;
    }
    // No offset is kept for specular, but its 4 bytes still move the texture coordinates.
    if (fvf & D3DFVF_SPECULAR) out.size += 4;
    const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The four-bit count field can hold up to 15.
    if (sets > 8) return false;
    if (sets > 0) out.textureOffset = static_cast<int>(out.size);
    // XYZ, normal, diffuse and one set give diffuse at 24, coordinates at 28, size 36.
    out.size += 8 * sets;
    *layout = out;
    return true;
}

}  // namespace d3d8
