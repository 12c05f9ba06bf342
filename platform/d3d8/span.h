// SPDX-License-Identifier: MIT
// The pixel stage: one function per combination of depth buffer, colour
// source and target format, chosen once per draw and called once per row of
// a triangle. Inside, four pixels at a time: depth test and write, texture
// sample or colour, colour write, with no per-pixel decisions on state.
#pragma once

#include <cstdint>

namespace d3d8 {

struct ColourSurface;
struct DepthSurface;

enum class DepthKind { None, U16, U32 };
enum class ColourKind { Diffuse, Texture, Modulate };  // Modulate: texture × diffuse
enum class TargetKind { Argb32, Rgb24, Packed16 };

// A value across the triangle: c + dx * x + dy * y at pixel centre (x, y).
struct Plane {
    double c = 0, dx = 0, dy = 0;
};

// Texels past a texture's last that the widest span may load along with it.
constexpr int kTexelsReadPast = 15;

// Compare results that pass the depth test.
enum : int { kDepthLess = 1, kDepthEqual = 2, kDepthGreater = 4 };

struct SpanSetup {
    // The surfaces whose rows the walker settles before a span touches them
    // (depth only when the span tests depth).
    ColourSurface* colourSurface = nullptr;
    DepthSurface* depthSurface = nullptr;
    // Target rows: base address and pitch in bytes.
    uint8_t* colour = nullptr;
    int colourPitch = 0;
    uint8_t* depth = nullptr;
    int depthPitch = 0;
    bool depthWrite = true;
    int depthPass = kDepthLess | kDepthEqual;
    // 16-bit targets: each channel's 8 bits shifted right by drop, then left by shift.
    int redDrop = 0, greenDrop = 0, blueDrop = 0;
    int redShift = 0, greenShift = 0, blueShift = 0;

    // Texture level 0; coordinates below are in texels, already wrapped
    // into non-negative values across the triangle. Both arrays have
    // kTexelsReadPast texels after the last, which spans may read (as part
    // of a run of texels loaded at once) but never use.
    const uint32_t* texels = nullptr;
    const uint32_t* columns = nullptr;  // the same by columns (Texture::Columns), or null
    int texWidth = 1, texHeight = 1;
    int texWidthShift = 0, texHeightShift = 0;  // log2 of each side when both are powers of two

    // The values that a whole-row clear left pending (framebuffer.h), as
    // one pixel of the target and one depth value: what a fresh row holds.
    uint32_t clearColour = 0, clearDepth = 0;

    // Perspective: 1/w, and u/w, v/w in texels, r/w, g/w, b/w in 0..255.
    Plane rhw, u, v, red, green, blue;
    // Depth in units of the depth format, plus one half (rounding).
    Plane depthValue;
    double depthMax = 0;  // the format's largest value, plus one half
};

// Of a row still to be cleared, the pixels [begin, end) that spans have
// drawn since the clear: multiples of 16, begin == end when none.
struct DrawnPart {
    int begin = 0, end = 0;
    bool operator==(const DrawnPart&) const = default;
};

// `fresh`: null, or the row is still to be cleared (its target row and, when
// tested, its depth row) outside the part `fresh` names. The caller has
// filled with the clear values what lies between that part and [xBegin,
// xEnd), to multiples of 16; the span takes those as what it covers held
// outside the part, writing every group it touches there without reading it.
using SpanFunction = void (*)(const SpanSetup& setup, int y, int xBegin, int xEnd,
                              const DrawnPart* fresh);

// Power-of-two textures wrap by mask; others by a division. Sixteen pixels
// at a time where the processor has AVX-512, eight where it has AVX2, four
// otherwise (at most as many as LimitSpanLanes allows); every width gives
// the same pixels.
SpanFunction SelectSpan(DepthKind depth, bool lessEqual, ColourKind colour, bool powerOfTwo,
                        TargetKind target);
// The widest group this processor and build run: 16, 8 or 4 pixels.
int SpanLanesAvailable();
// No limit by default; the tests lower it to check each narrower width too.
void LimitSpanLanes(int lanes);

}  // namespace d3d8
