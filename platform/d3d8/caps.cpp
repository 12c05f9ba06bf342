// SPDX-License-Identifier: MIT
#include "platform/d3d8/caps.h"

#include <cstring>

#include "platform/d3d8/raster_conventions.h"

namespace d3d8 {

// What the pipeline does: transformed or untransformed vertices from one
// stream, one texture stage sampled at the nearest texel with wrapping,
// Gouraud colour, every depth comparison, culling either way; no lighting,
// blending, stencil, shaders or user clip planes.
void FillDeviceCaps(D3DDEVTYPE deviceType, D3DCAPS8* caps) {
    std::memset(caps, 0, sizeof *caps);
    caps->DeviceType = deviceType;
    caps->AdapterOrdinal = D3DADAPTER_DEFAULT;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps->DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                    D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX;
    caps->PrimitiveMiscCaps =
        D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
    caps->RasterCaps = D3DPRASTERCAPS_ZTEST;
    caps->ZCmpCaps = D3DPCMPCAPS_NEVER | D3DPCMPCAPS_LESS | D3DPCMPCAPS_EQUAL |
                     D3DPCMPCAPS_LESSEQUAL | D3DPCMPCAPS_GREATER | D3DPCMPCAPS_NOTEQUAL |
                     D3DPCMPCAPS_GREATEREQUAL | D3DPCMPCAPS_ALWAYS;
    caps->ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB;
    caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE;
    caps->TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT;
    caps->TextureAddressCaps = D3DPTADDRESSCAPS_WRAP;
    caps->MaxTextureWidth = kRaster.maxTextureSize;
    caps->MaxTextureHeight = kRaster.maxTextureSize;
    caps->MaxTextureRepeat = 0;  // no limit
    caps->MaxTextureAspectRatio = kRaster.maxTextureSize;
    caps->MaxAnisotropy = 1;
    caps->MaxVertexW = 1e10f;
    caps->GuardBandLeft = -kRaster.guardBandPixels;
    caps->GuardBandTop = -kRaster.guardBandPixels;
    caps->GuardBandRight = kRaster.guardBandPixels;
    caps->GuardBandBottom = kRaster.guardBandPixels;
    caps->FVFCaps = 1;  // texture coordinate sets: the one stage sampled
    caps->TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                          D3DTEXOPCAPS_MODULATE;
    caps->MaxTextureBlendStages = 1;
    caps->MaxSimultaneousTextures = 1;
    caps->MaxPointSize = 1.0f;
    caps->MaxPrimitiveCount = 0xFFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    caps->MaxStreams = 1;
    caps->MaxStreamStride = 255;
}

}  // namespace d3d8
