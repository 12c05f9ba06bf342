// SPDX-License-Identifier: MIT
// The lanes eight pixels wide, for processors with AVX2 (chosen at run time
// by SelectSpan). The same body as the four-wide spans over wider lanes, so
// both give the same pixels. Only the span translation units of this width
// include this, and they alone are compiled with -mavx2: all they define
// apart from their one entry point has internal linkage, so that no AVX2
// code can stand in for a function used elsewhere. Lanes are loaded and
// stored unaligned and no local asks for 32-byte alignment.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "platform/d3d8/span_kinds.h"

namespace d3d8 {
namespace {

#include "platform/d3d8/span_texels.h"

constexpr int kLanes = 8;
constexpr int kRun = 8;  // texels one load brings instead of a gather

struct Floats {
    __m256 v;
};
struct Ints {
    __m256i v;
};
struct Longs {
    // `even` holds pixels 0, 1, 4, 5 and `odd` 2, 3, 6, 7, so that one
    // in-lane shuffle of the high halves gives pixels 0..7.
    __m256i even, odd;
};
struct Count {
    __m128i v;
};

Floats Fill(float f) { return {_mm256_set1_ps(f)}; }
Floats LaneOffsets() { return {_mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7)}; }
Floats operator+(Floats a, Floats b) { return {_mm256_add_ps(a.v, b.v)}; }
Floats operator-(Floats a, Floats b) { return {_mm256_sub_ps(a.v, b.v)}; }
Floats operator*(Floats a, Floats b) { return {_mm256_mul_ps(a.v, b.v)}; }
Floats operator/(Floats a, Floats b) { return {_mm256_div_ps(a.v, b.v)}; }
Floats operator&(Floats a, Floats b) { return {_mm256_and_ps(a.v, b.v)}; }
Floats Min(Floats a, Floats b) { return {_mm256_min_ps(a.v, b.v)}; }
Floats Max(Floats a, Floats b) { return {_mm256_max_ps(a.v, b.v)}; }
Floats Less(Floats a, Floats b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)}; }
Floats GreaterEqual(Floats a, Floats b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)}; }
Floats ToFloats(Ints a) { return {_mm256_cvtepi32_ps(a.v)}; }
Ints Truncate(Floats a) { return {_mm256_cvttps_epi32(a.v)}; }
Ints Round(Floats a) { return {_mm256_cvtps_epi32(a.v)}; }

Ints Fill(int i) { return {_mm256_set1_epi32(i)}; }
Ints LaneIndices() { return {_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)}; }
Ints operator+(Ints a, Ints b) { return {_mm256_add_epi32(a.v, b.v)}; }
Ints operator&(Ints a, Ints b) { return {_mm256_and_si256(a.v, b.v)}; }
Ints operator|(Ints a, Ints b) { return {_mm256_or_si256(a.v, b.v)}; }
Ints operator^(Ints a, Ints b) { return {_mm256_xor_si256(a.v, b.v)}; }
Ints operator<<(Ints a, int n) { return {_mm256_slli_epi32(a.v, n)}; }
Ints operator>>(Ints a, int n) { return {_mm256_srli_epi32(a.v, n)}; }  // unsigned
Ints Greater(Ints a, Ints b) { return {_mm256_cmpgt_epi32(a.v, b.v)}; }
Ints Equal(Ints a, Ints b) { return {_mm256_cmpeq_epi32(a.v, b.v)}; }
Ints Select(Ints mask, Ints a, Ints b) { return {_mm256_blendv_epi8(b.v, a.v, mask.v)}; }
Ints MinUnsigned(Ints a, Ints b) { return {_mm256_min_epu32(a.v, b.v)}; }
bool Any(Ints mask) { return !_mm256_testz_si256(mask.v, mask.v); }
bool All(Ints mask) { return _mm256_testc_si256(mask.v, _mm256_set1_epi32(-1)); }
Ints MulLow16(Ints a, Ints b) { return {_mm256_mullo_epi16(a.v, b.v)}; }

Count CountOf(int n) { return {_mm_cvtsi32_si128(n)}; }
Ints ShiftLeft(Ints a, Count n) { return {_mm256_sll_epi32(a.v, n.v)}; }
Ints ShiftRight(Ints a, Count n) { return {_mm256_srl_epi32(a.v, n.v)}; }

Ints Load32(const void* p) { return {_mm256_loadu_si256(static_cast<const __m256i*>(p))}; }
void Store32(void* p, Ints a) { _mm256_storeu_si256(static_cast<__m256i*>(p), a.v); }
// Eight 16-bit values, widened; stored back each below 2^16.
Ints Load16(const void* p) {
    return {_mm256_cvtepu16_epi32(_mm_loadu_si128(static_cast<const __m128i*>(p)))};
}
void Store16(void* p, Ints a) {
    const __m256i packed =
        _mm256_permute4x64_epi64(_mm256_packus_epi32(a.v, a.v), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(static_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
}
// Eight texels read apart cost far more than one load. Along a row the indices
// of a group mostly lie within 8 consecutive texels (a texture seen larger than
// its size): then one load of those 8 and a permute give the same values. The
// run starts at the index of lane `lowest` (the span knows which way its
// indices run where they do not wrap); it may reach past the last texel, into
// the texels a texture keeps after it. A texture seen larger than its size but
// slanted across the row (a floor seen at an angle) steps to the next row of
// texels, or the one before, within the group: those lanes read a second run,
// rowStep from the first, where that starts inside the texture (at most at
// lastIndex). Any other group reads its texels one by one (span_texels.h).
// Inlined, or its call would cost every group.
[[gnu::always_inline]] inline Ints Gather(const uint32_t* base, Ints index, Ints lastIndex,
                                          Ints lowest, Ints rowStep) {
    static_assert(kRun - 1 <= kTexelsReadPast);
    // Every index is in the texture, so the start is too. Read as
    // unsigned, it needs no widening.
    const __m256i start = _mm256_permutevar8x32_epi32(index.v, lowest.v);
    const __m256i offset = _mm256_sub_epi32(index.v, start);
    const __m256i beyondRun = _mm256_set1_epi32(~(kRun - 1));
    const uint32_t first = static_cast<uint32_t>(_mm256_cvtsi256_si32(start));
    if (_mm256_testz_si256(offset, beyondRun)) {
        const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + first));
        return {_mm256_permutevar8x32_epi32(run, offset)};
    }
    const __m256i second = _mm256_sub_epi32(offset, rowStep.v);
    // Unsigned, a second run before the texture's first texel is past its last.
    const uint32_t other = first + static_cast<uint32_t>(_mm256_cvtsi256_si32(rowStep.v));
    if (_mm256_testz_si256(_mm256_min_epu32(offset, second), beyondRun) &&
        other <= static_cast<uint32_t>(_mm256_cvtsi256_si32(lastIndex.v))) {
        const __m256i runA = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + first));
        const __m256i runB = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + other));
        const __m256i inFirst =
            _mm256_cmpeq_epi32(_mm256_and_si256(offset, beyondRun), _mm256_setzero_si256());
        return {_mm256_blendv_epi8(_mm256_permutevar8x32_epi32(runB, second),
                                   _mm256_permutevar8x32_epi32(runA, offset), inFirst)};
    }
#if defined(__x86_64__)
    return {EightTexels(base, index.v)};
#else
    return {_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index.v, 4)};
#endif
}

// Lanes 0, 1, 4, 5 in `even`, 2, 3, 6, 7 in `odd` (as Longs keeps them).
Longs Ramp(uint64_t first, uint64_t step) {
    const __m128i pair =
        _mm_set_epi64x(static_cast<long long>(first + step), static_cast<long long>(first));
    const __m128i four = _mm_set1_epi64x(static_cast<long long>(step * 4));
    const __m256i even =
        _mm256_inserti128_si256(_mm256_castsi128_si256(pair), _mm_add_epi64(pair, four), 1);
    return {even, _mm256_add_epi64(even, _mm256_set1_epi64x(static_cast<long long>(step * 2)))};
}
Longs FillLongs(uint64_t value) {
    const __m256i v = _mm256_set1_epi64x(static_cast<long long>(value));
    return {v, v};
}
Longs operator+(Longs a, Longs b) {
    return {_mm256_add_epi64(a.even, b.even), _mm256_add_epi64(a.odd, b.odd)};
}
Ints HighHalves(Longs a) {
    return {_mm256_castps_si256(_mm256_shuffle_ps(
        _mm256_castsi256_ps(a.even), _mm256_castsi256_ps(a.odd), _MM_SHUFFLE(3, 1, 3, 1)))};
}

}  // namespace
}  // namespace d3d8
