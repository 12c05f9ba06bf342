// SPDX-License-Identifier: MIT
// The rasteriser's conventions, written down once. Every stage reads them
// from here; the static_asserts mark the places that rely on one value.
#pragma once

namespace d3d8 {

enum class FillRule { TopLeft };

struct RasterConventions {
    // Pixel (x, y) is sampled at (x + pixelCentre, y + pixelCentre): Direct3D 8
    // puts pixel centres on integer coordinates.
    float pixelCentre;
    // A centre exactly on an edge belongs to the triangle when the edge is a
    // top edge (horizontal, triangle below) or a left edge.
    FillRule fillRule;
    // Screen positions are snapped to 1 / 2^subpixelBits of a pixel before
    // coverage is decided, so that shared edges split pixels exactly.
    int subpixelBits;
    // Clip volume in homogeneous space: minClipZ <= z <= w (and -w..w in x, y).
    float minClipZ;
    // Triangles are clipped in x and y only where they reach further than
    // this many pixels beyond the viewport; closer, the scissor trims them.
    float guardBandPixels;
    // Largest render target and texture side the device accepts.
    unsigned maxTargetSize;
    unsigned maxTextureSize;
};

inline constexpr RasterConventions kRaster{
    .pixelCentre = 0.0f,
    .fillRule = FillRule::TopLeft,
    .subpixelBits = 8,
    .minClipZ = 0.0f,
    .guardBandPixels = 8192.0f,
    .maxTargetSize = 8192,
    .maxTextureSize = 4096,
};

// Snapped coordinates must stay well inside 32 bits and their products
// inside 64 (|x| < 3 * 8192 pixels at 8 fraction bits is below 2^23).
static_assert(kRaster.guardBandPixels <= 8192.0f && kRaster.maxTargetSize <= 8192);
static_assert(kRaster.subpixelBits == 8);

}  // namespace d3d8
