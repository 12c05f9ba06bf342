// SPDX-License-Identifier: MIT
// The lanes four pixels wide (SSE2, every x86-64 processor) over which
// span_body.h is written; a span translation unit of this width includes
// this first (span_kind.cpp.in). Everything here has internal linkage.
#pragma once

#include "platform/d3d8/span_kinds.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace d3d8 {
namespace {

constexpr int kLanes = 4;

struct Floats {
    __m128 v;
};
struct Ints {
    __m128i v;
};
struct Longs {
    __m128i lo, hi;  // lanes 0-1, 2-3
};
struct Count {
    __m128i v;
};

Floats Fill(float f) { return {_mm_set1_ps(f)}; }
Floats LaneOffsets() { return {_mm_setr_ps(0, 1, 2, 3)}; }
Floats operator+(Floats a, Floats b) { return {_mm_add_ps(a.v, b.v)}; }
Floats operator-(Floats a, Floats b) { return {_mm_sub_ps(a.v, b.v)}; }
Floats operator*(Floats a, Floats b) { return {_mm_mul_ps(a.v, b.v)}; }
Floats operator/(Floats a, Floats b) { return {_mm_div_ps(a.v, b.v)}; }
Floats operator&(Floats a, Floats b) { return {_mm_and_ps(a.v, b.v)}; }
Floats Min(Floats a, Floats b) { return {_mm_min_ps(a.v, b.v)}; }
Floats Max(Floats a, Floats b) { return {_mm_max_ps(a.v, b.v)}; }
Floats Less(Floats a, Floats b) { return {_mm_cmplt_ps(a.v, b.v)}; }
Floats GreaterEqual(Floats a, Floats b) { return {_mm_cmpge_ps(a.v, b.v)}; }
Floats ToFloats(Ints a) { return {_mm_cvtepi32_ps(a.v)}; }
Ints Truncate(Floats a) { return {_mm_cvttps_epi32(a.v)}; }
Ints Round(Floats a) { return {_mm_cvtps_epi32(a.v)}; }

Ints Fill(int i) { return {_mm_set1_epi32(i)}; }
Ints LaneIndices() { return {_mm_setr_epi32(0, 1, 2, 3)}; }
Ints operator+(Ints a, Ints b) { return {_mm_add_epi32(a.v, b.v)}; }
Ints operator&(Ints a, Ints b) { return {_mm_and_si128(a.v, b.v)}; }
Ints operator|(Ints a, Ints b) { return {_mm_or_si128(a.v, b.v)}; }
Ints operator^(Ints a, Ints b) { return {_mm_xor_si128(a.v, b.v)}; }
Ints operator<<(Ints a, int n) { return {_mm_slli_epi32(a.v, n)}; }
Ints operator>>(Ints a, int n) { return {_mm_srli_epi32(a.v, n)}; }  // unsigned
Ints Greater(Ints a, Ints b) { return {_mm_cmpgt_epi32(a.v, b.v)}; }
Ints Equal(Ints a, Ints b) { return {_mm_cmpeq_epi32(a.v, b.v)}; }
Ints Select(Ints mask, Ints a, Ints b) {
    return {_mm_or_si128(_mm_and_si128(mask.v, a.v), _mm_andnot_si128(mask.v, b.v))};
}
// SSE2 compares signed only: unsigned order is signed order with the top bit flipped.
Ints MinUnsigned(Ints a, Ints b) {
    const Ints sign = Fill(static_cast<int>(0x80000000u));
    return Select(Greater(a ^ sign, b ^ sign), b, a);
}
bool Any(Ints mask) { return _mm_movemask_epi8(mask.v) != 0; }
bool All(Ints mask) { return _mm_movemask_epi8(mask.v) == 0xFFFF; }
Ints MulLow16(Ints a, Ints b) { return {_mm_mullo_epi16(a.v, b.v)}; }

Count CountOf(int n) { return {_mm_cvtsi32_si128(n)}; }
Ints ShiftLeft(Ints a, Count n) { return {_mm_sll_epi32(a.v, n.v)}; }
Ints ShiftRight(Ints a, Count n) { return {_mm_srl_epi32(a.v, n.v)}; }

Ints Load32(const void* p) { return {_mm_loadu_si128(static_cast<const __m128i*>(p))}; }
void Store32(void* p, Ints a) { _mm_storeu_si128(static_cast<__m128i*>(p), a.v); }
// Four 16-bit values, widened; stored back each below 2^16.
Ints Load16(const void* p) {
    return {
        _mm_unpacklo_epi16(_mm_loadl_epi64(static_cast<const __m128i*>(p)), _mm_setzero_si128())};
}
void Store16(void* p, Ints a) {
    // SSE2 packs signed only: bias into the signed range, pack, bias back.
    const __m128i packed =
        _mm_packs_epi32(_mm_sub_epi32(a.v, _mm_set1_epi32(0x8000)), _mm_setzero_si128());
    _mm_storel_epi64(static_cast<__m128i*>(p),
                     _mm_xor_si128(packed, _mm_set1_epi16(static_cast<short>(0x8000))));
}
// Four loads; the run of texels that the wider gathers may read instead has
// no use at this width.
Ints Gather(const uint32_t* base, Ints index, Ints /*lastIndex*/, Ints /*lowest*/,
            Ints /*rowStep*/) {
    int32_t i[kLanes];
    Store32(i, index);
    return {_mm_setr_epi32(static_cast<int>(base[i[0]]), static_cast<int>(base[i[1]]),
                           static_cast<int>(base[i[2]]), static_cast<int>(base[i[3]]))};
}

Longs Ramp(uint64_t first, uint64_t step) {
    const __m128i a =
        _mm_set_epi64x(static_cast<long long>(first + step), static_cast<long long>(first));
    return {a, _mm_add_epi64(a, _mm_set1_epi64x(static_cast<long long>(step * 2)))};
}
Longs FillLongs(uint64_t value) {
    const __m128i v = _mm_set1_epi64x(static_cast<long long>(value));
    return {v, v};
}
Longs operator+(Longs a, Longs b) { return {_mm_add_epi64(a.lo, b.lo), _mm_add_epi64(a.hi, b.hi)}; }
Ints HighHalves(Longs a) {
    return {_mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a.lo), _mm_castsi128_ps(a.hi), _MM_SHUFFLE(3, 1, 3, 1)))};
}

}  // namespace
}  // namespace d3d8
