// SPDX-License-Identifier: MIT
// The choice of span: its width by the processor, then its kinds by the
// state (span_kinds.h). Compiled for the base processor: it only calls the
// wider spans on processors that have them.
#include "platform/d3d8/span.h"

#include <algorithm>

#include "platform/d3d8/span_kinds.h"

namespace d3d8 {
namespace {

// Picks the span function for a draw by turning run-time state into template arguments, one switch
// per level: width, target, depth, then colour. SelectSpan starts the chain with the smaller of
// what the processor and build offer and laneLimit, which LimitSpanLanes sets. Lowering the limit
// affects later selections only; a pointer already handed out keeps its width.
int laneLimit = 16;

template <int Lanes, TargetKind T, DepthKind D>
SpanFunction ForColour(bool lessEqual, ColourKind colour, bool powerOfTwo) {
    using C = ColourKind;
    switch (colour) {
        // Diffuse passes true whatever powerOfTwo says, so one instance serves both cases.
        case C::Diffuse: return SpanOfKind<Lanes, T, D, C::Diffuse, true>(lessEqual);
        case C::Texture:
            return powerOfTwo ? SpanOfKind<Lanes, T, D, C::Texture, true>(lessEqual)
                              : SpanOfKind<Lanes, T, D, C::Texture, false>(lessEqual);
        case C::Modulate:
            return powerOfTwo ? SpanOfKind<Lanes, T, D, C::Modulate, true>(lessEqual)
                              : SpanOfKind<Lanes, T, D, C::Modulate, false>(lessEqual);
    }
    // Reached only with a value outside the enum; the caller then gets null.
    return nullptr;
}

template <int Lanes, TargetKind T>
SpanFunction ForDepth(DepthKind depth, bool lessEqual, ColourKind colour, bool powerOfTwo) {
    switch (depth) {
        case DepthKind::None:
            return ForColour<Lanes, T, DepthKind::None>(lessEqual, colour, powerOfTwo);
        case DepthKind::U16:
            return ForColour<Lanes, T, DepthKind::U16>(lessEqual, colour, powerOfTwo);
        case DepthKind::U32:
            return ForColour<Lanes, T, DepthKind::U32>(lessEqual, colour, powerOfTwo);
    }
    return nullptr;
}

template <int Lanes>
SpanFunction OfWidth(DepthKind depth, bool lessEqual, ColourKind colour, bool powerOfTwo,
                     TargetKind target) {
    switch (target) {
        case TargetKind::Argb32:
            return ForDepth<Lanes, TargetKind::Argb32>(depth, lessEqual, colour, powerOfTwo);
        case TargetKind::Rgb24:
            return ForDepth<Lanes, TargetKind::Rgb24>(depth, lessEqual, colour, powerOfTwo);
        case TargetKind::Packed16:
            return ForDepth<Lanes, TargetKind::Packed16>(depth, lessEqual, colour, powerOfTwo);
    }
    return nullptr;
}

}  // namespace

int SpanLanesAvailable() {
    // The processor is asked once, on the first call, and the answer kept.
    static const int lanes = [] {
#ifdef TARVISK_SPANS_16
        // All three features must be present, or the choice falls to the AVX2 test below.
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512dq"))
            return 16;
#endif
        return __builtin_cpu_supports("avx2") ? 8 : 4;
    }();
    return lanes;
}

void LimitSpanLanes(int lanes) { laneLimit = lanes; }

SpanFunction SelectSpan(DepthKind depth, bool lessEqual, ColourKind colour, bool powerOfTwo,
                        TargetKind target) {
    // Widths between the steps round down: a limit of 12 selects 8. A limit below 4 still selects
    // 4, the narrowest there is.
    const int lanes = std::min(SpanLanesAvailable(), laneLimit);
#ifdef TARVISK_SPANS_16
    if (lanes >= 16) return OfWidth<16>(depth, lessEqual, colour, powerOfTwo, target);
#endif
    if (lanes >= 8) return OfWidth<8>(depth, lessEqual, colour, powerOfTwo, target);
    return OfWidth<4>(depth, lessEqual, colour, powerOfTwo, target);
}

}  // namespace d3d8
