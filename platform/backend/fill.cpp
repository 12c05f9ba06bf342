// SPDX-License-Identifier: MIT
#include "platform/backend/fill.h"

#include <emmintrin.h>

#include <cstring>

namespace platform {

// Stores the word four times over in 16-byte steps, 64 bytes a round while that many remain, with
// unaligned stores into dest.
void FillWords(void* dest, size_t bytes, uint32_t word) {
    auto* d = static_cast<uint8_t*>(dest);
    const __m128i pattern = _mm_set1_epi32(static_cast<int>(word));
    size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), pattern);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 16), pattern);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 32), pattern);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 48), pattern);
    }
    for (; i + 16 <= bytes; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), pattern);
    alignas(16) uint8_t tail[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(tail), pattern);
    // At most 15 bytes are left, and i is a multiple of 16, so the tail starts on a word's first
    // byte: of 23 bytes, the last 7 come from here.
    std::memcpy(d + i, tail, bytes - i);
}

}  // namespace platform
