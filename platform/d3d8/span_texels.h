// SPDX-License-Identifier: MIT
// Texels read one by one, for the wide span files: each includes this inside
// its own anonymous namespace, compiled for its own processor.
//
// On the processor measured (with AVX-512), a gather instruction cost about
// the same for 8 lanes as for 16, and twice what 8 scalar loads cost. The
// loads' indices come over to the scalar side two at a time, which needs
// 64-bit code: 32-bit builds keep the gather instruction.
#if defined(__x86_64__)

// base[index] for each of index's four lanes.
[[gnu::always_inline]] inline __m128i FourTexels(const uint32_t* base, __m128i index) {
    const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(index));
    const auto high = static_cast<uint64_t>(_mm_extract_epi64(index, 1));
    auto at = [base](uint64_t i) { return static_cast<int>(base[static_cast<uint32_t>(i)]); };
    __m128i texels = _mm_cvtsi32_si128(at(low));
    texels = _mm_insert_epi32(texels, at(low >> 32), 1);
    texels = _mm_insert_epi32(texels, at(high), 2);
    return _mm_insert_epi32(texels, at(high >> 32), 3);
}

[[gnu::always_inline]] inline __m256i EightTexels(const uint32_t* base, __m256i index) {
    const __m128i low = FourTexels(base, _mm256_castsi256_si128(index));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low),
                                   FourTexels(base, _mm256_extracti128_si256(index, 1)), 1);
}

#endif
