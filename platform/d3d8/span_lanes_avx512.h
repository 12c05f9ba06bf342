// SPDX-License-Identifier: MIT
// The lanes sixteen pixels wide, for processors with AVX-512 (F, BW and DQ;
// chosen at run time by SelectSpan). The same body as the four-wide spans
// over wider lanes, so every width gives the same pixels. Comparisons give
// AVX-512 masks; the body's masks are whole lanes, so they are widened to
// vectors and narrowed back where a mask is used. As with the eight-wide
// lanes, the translation units that include this export only their entry
// point.
#pragma once

// GCC 12 takes the undefined source that several AVX-512 intrinsics pass to
// their unmasked instruction for a use of an uninitialised value. (Clang,
// which builds the fuzzer, has no such warning.)
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "platform/d3d8/span_kinds.h"

namespace d3d8 {
namespace {

#include "platform/d3d8/span_texels.h"

constexpr int kLanes = 16;
constexpr int kRun = 16;  // texels one load brings instead of a gather

struct Floats {
    __m512 v;
};
struct Ints {
    __m512i v;
};
struct Longs {
    __m512i even, odd;  // pixels (0,1),(4,5),(8,9),(12,13) and (2,3),(6,7),(10,11),(14,15)
};
struct Count {
    __m128i v;
};

Ints FromMask(__mmask16 k) { return {_mm512_movm_epi32(k)}; }
__mmask16 ToMask(Ints a) { return _mm512_movepi32_mask(a.v); }

Floats Fill(float f) { return {_mm512_set1_ps(f)}; }
Floats LaneOffsets() {
    return {_mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)};
}
Floats operator+(Floats a, Floats b) { return {_mm512_add_ps(a.v, b.v)}; }
Floats operator-(Floats a, Floats b) { return {_mm512_sub_ps(a.v, b.v)}; }
Floats operator*(Floats a, Floats b) { return {_mm512_mul_ps(a.v, b.v)}; }
Floats operator/(Floats a, Floats b) { return {_mm512_div_ps(a.v, b.v)}; }
Floats operator&(Floats a, Floats b) { return {_mm512_and_ps(a.v, b.v)}; }
Floats Min(Floats a, Floats b) { return {_mm512_min_ps(a.v, b.v)}; }
Floats Max(Floats a, Floats b) { return {_mm512_max_ps(a.v, b.v)}; }
Floats Less(Floats a, Floats b) {
    return {_mm512_castsi512_ps(FromMask(_mm512_cmp_ps_mask(a.v, b.v, _CMP_LT_OQ)).v)};
}
Floats GreaterEqual(Floats a, Floats b) {
    return {_mm512_castsi512_ps(FromMask(_mm512_cmp_ps_mask(a.v, b.v, _CMP_GE_OQ)).v)};
}
Floats ToFloats(Ints a) { return {_mm512_cvtepi32_ps(a.v)}; }
Ints Truncate(Floats a) { return {_mm512_cvttps_epi32(a.v)}; }
Ints Round(Floats a) { return {_mm512_cvtps_epi32(a.v)}; }

Ints Fill(int i) { return {_mm512_set1_epi32(i)}; }
Ints LaneIndices() {
    return {_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)};
}
Ints operator+(Ints a, Ints b) { return {_mm512_add_epi32(a.v, b.v)}; }
Ints operator&(Ints a, Ints b) { return {_mm512_and_si512(a.v, b.v)}; }
Ints operator|(Ints a, Ints b) { return {_mm512_or_si512(a.v, b.v)}; }
Ints operator^(Ints a, Ints b) { return {_mm512_xor_si512(a.v, b.v)}; }
Ints operator<<(Ints a, int n) { return {_mm512_slli_epi32(a.v, n)}; }
Ints operator>>(Ints a, int n) { return {_mm512_srli_epi32(a.v, n)}; }  // unsigned
Ints Greater(Ints a, Ints b) { return FromMask(_mm512_cmpgt_epi32_mask(a.v, b.v)); }
Ints Equal(Ints a, Ints b) { return FromMask(_mm512_cmpeq_epi32_mask(a.v, b.v)); }
Ints Select(Ints mask, Ints a, Ints b) { return {_mm512_mask_blend_epi32(ToMask(mask), b.v, a.v)}; }
Ints MinUnsigned(Ints a, Ints b) { return {_mm512_min_epu32(a.v, b.v)}; }
bool Any(Ints mask) { return ToMask(mask) != 0; }
bool All(Ints mask) { return ToMask(mask) == 0xFFFF; }
Ints MulLow16(Ints a, Ints b) { return {_mm512_mullo_epi16(a.v, b.v)}; }

Count CountOf(int n) { return {_mm_cvtsi32_si128(n)}; }
Ints ShiftLeft(Ints a, Count n) { return {_mm512_sll_epi32(a.v, n.v)}; }
Ints ShiftRight(Ints a, Count n) { return {_mm512_srl_epi32(a.v, n.v)}; }

Ints Load32(const void* p) { return {_mm512_loadu_si512(p)}; }
void Store32(void* p, Ints a) { _mm512_storeu_si512(p, a.v); }
Ints Load16(const void* p) {
    return {_mm512_cvtepu16_epi32(_mm256_loadu_si256(static_cast<const __m256i*>(p)))};
}
void Store16(void* p, Ints a) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), _mm512_cvtepi32_epi16(a.v));
}
// As the eight-wide lanes' Gather, over a run of 16 texels.
[[gnu::always_inline]] inline Ints Gather(const uint32_t* base, Ints index, Ints lastIndex,
                                          Ints lowest, Ints rowStep) {
    static_assert(kRun - 1 <= kTexelsReadPast);
    const __m512i start = _mm512_permutexvar_epi32(lowest.v, index.v);
    const __m512i offset = _mm512_sub_epi32(index.v, start);
    const __m512i beyondRun = _mm512_set1_epi32(~(kRun - 1));
    const uint32_t first = static_cast<uint32_t>(_mm512_cvtsi512_si32(start));
    if (_mm512_test_epi32_mask(offset, beyondRun) == 0)
        return {_mm512_permutexvar_epi32(offset, _mm512_loadu_si512(base + first))};
    const __m512i second = _mm512_sub_epi32(offset, rowStep.v);
    const uint32_t other = first + static_cast<uint32_t>(_mm512_cvtsi512_si32(rowStep.v));
    if (_mm512_test_epi32_mask(_mm512_min_epu32(offset, second), beyondRun) == 0 &&
        other <= static_cast<uint32_t>(_mm512_cvtsi512_si32(lastIndex.v))) {
        const __m512i runA = _mm512_loadu_si512(base + first);
        const __m512i runB = _mm512_loadu_si512(base + other);
        return {_mm512_mask_permutexvar_epi32(_mm512_permutexvar_epi32(second, runB),
                                              _mm512_testn_epi32_mask(offset, beyondRun), offset,
                                              runA)};
    }
    const __m256i low = EightTexels(base, _mm512_castsi512_si256(index.v));
    const __m256i high = EightTexels(base, _mm512_extracti64x4_epi64(index.v, 1));
    return {_mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1)};
}

Longs Ramp(uint64_t f, uint64_t s) {
    const __m512i even =
        _mm512_set_epi64(static_cast<long long>(f + 13 * s), static_cast<long long>(f + 12 * s),
                         static_cast<long long>(f + 9 * s), static_cast<long long>(f + 8 * s),
                         static_cast<long long>(f + 5 * s), static_cast<long long>(f + 4 * s),
                         static_cast<long long>(f + s), static_cast<long long>(f));
    return {even, _mm512_add_epi64(even, _mm512_set1_epi64(static_cast<long long>(s * 2)))};
}
Longs FillLongs(uint64_t value) {
    const __m512i v = _mm512_set1_epi64(static_cast<long long>(value));
    return {v, v};
}
Longs operator+(Longs a, Longs b) {
    return {_mm512_add_epi64(a.even, b.even), _mm512_add_epi64(a.odd, b.odd)};
}
Ints HighHalves(Longs a) {
    return {_mm512_castps_si512(_mm512_shuffle_ps(
        _mm512_castsi512_ps(a.even), _mm512_castsi512_ps(a.odd), _MM_SHUFFLE(3, 1, 3, 1)))};
}

}  // namespace
}  // namespace d3d8
