// SPDX-License-Identifier: MIT
// The scaler's row step eight pixels at a time, for processors with AVX2
// (chosen at run time by Scaler): one load and a permute where the eight
// sources lie within one load, which is every group when scaling up; a
// gather elsewhere. Streamed, each group goes past the caches into every
// output row that shows its source row. This file alone is compiled with -mavx2 and defines
// nothing else: no AVX2 code can stand in for a function used elsewhere.
#include <immintrin.h>

#include "platform/sdl/scale.h"

namespace platform::sdl {

void ScaleRowAvx2(const uint32_t* source, uint32_t* target, ptrdiff_t targetPitch, int copies,
                  bool streamed, int firstGroup, int endGroup, const int32_t* columns,
                  const int32_t* groupStart, const int32_t* groupLanes) {
    auto* targetBytes = reinterpret_cast<unsigned char*>(target);
    for (int g = firstGroup; g < endGroup; ++g) {
        __m256i pixels;
        if (groupStart[g] >= 0) {
            const __m256i loaded =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + groupStart[g]));
            const __m256i lanes =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(groupLanes + g * 8));
            pixels = _mm256_permutevar8x32_epi32(loaded, lanes);
        } else {
            const __m256i at =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + g * 8));
            pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(source), at, 4);
        }
        if (streamed) {
            for (int copy = 0; copy < copies; ++copy)
                _mm256_stream_si256(
                    reinterpret_cast<__m256i*>(targetBytes + copy * targetPitch) + g, pixels);
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target) + g, pixels);
        }
    }
    if (streamed) _mm_sfence();
}

}  // namespace platform::sdl
