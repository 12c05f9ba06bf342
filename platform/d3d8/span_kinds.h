// SPDX-License-Identifier: MIT
// The spans' entry points, one for each width, target kind, depth kind and
// colour source. Each is defined in a translation unit of its own, made by
// the build from span_kind.cpp.in, so that the spans compile side by side
// and each unit in seconds, sanitizers included; in one unit a width they
// took minutes.
#pragma once

#include "platform/d3d8/span.h"

namespace d3d8 {

// The span for the depth test's comparison, of Lanes pixels a group.
// PowerOfTwo: the texture wraps by mask (true where no texture is read).
template <int Lanes, TargetKind T, DepthKind D, ColourKind C, bool PowerOfTwo>
SpanFunction SpanOfKind(bool lessEqual);

// clang-format off
#define D3D8_SPAN_KIND(L, T, D, C, P) \
    template <> SpanFunction SpanOfKind<L, TargetKind::T, DepthKind::D, ColourKind::C, P>(bool);
#define D3D8_SPAN_COLOURS(L, T, D) \
    D3D8_SPAN_KIND(L, T, D, Diffuse, true) \
    D3D8_SPAN_KIND(L, T, D, Texture, true) D3D8_SPAN_KIND(L, T, D, Texture, false) \
    D3D8_SPAN_KIND(L, T, D, Modulate, true) D3D8_SPAN_KIND(L, T, D, Modulate, false)
#define D3D8_SPAN_KINDS_OF_WIDTH(L) \
    D3D8_SPAN_COLOURS(L, Argb32, None)   D3D8_SPAN_COLOURS(L, Argb32, U16) \
    D3D8_SPAN_COLOURS(L, Argb32, U32)    D3D8_SPAN_COLOURS(L, Rgb24, None) \
    D3D8_SPAN_COLOURS(L, Rgb24, U16)     D3D8_SPAN_COLOURS(L, Rgb24, U32) \
    D3D8_SPAN_COLOURS(L, Packed16, None) D3D8_SPAN_COLOURS(L, Packed16, U16) \
    D3D8_SPAN_COLOURS(L, Packed16, U32)
D3D8_SPAN_KINDS_OF_WIDTH(4)
D3D8_SPAN_KINDS_OF_WIDTH(8)
D3D8_SPAN_KINDS_OF_WIDTH(16)
#undef D3D8_SPAN_KINDS_OF_WIDTH
#undef D3D8_SPAN_COLOURS
#undef D3D8_SPAN_KIND
// clang-format on

}  // namespace d3d8
