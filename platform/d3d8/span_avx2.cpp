// The span functions eight pixels wide, for processors with AVX2 (chosen at
// run time by SelectSpan). Same stages and the same arithmetic as span.cpp,
// lane for lane, so both give the same pixels.
//
// Everything below the target pragma has internal linkage: no inline
// function compiled for AVX2 here may stand in for one used elsewhere.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "platform/d3d8/span.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace d3d8 {
namespace {

// Into 0..high; not a number becomes 0.
double Clamp(double v, double high) { return v > 0.0 ? (v < high ? v : high) : 0.0; }

// A plane along one row. The large terms are summed in double at the first group's left pixel, and
// only the small distance from there is multiplied in float, which keeps the rounding error low
// far from the origin.
struct RowPlane {
    __m256 start, dx;
    void Begin(const Plane& p, double x, double y) {
        start = _mm256_set1_ps(static_cast<float>(p.c + p.dx * x + p.dy * y));
        dx = _mm256_set1_ps(static_cast<float>(p.dx));
    }
    __m256 At(__m256 offset) const { return _mm256_add_ps(start, _mm256_mul_ps(dx, offset)); }
};

// Takes a where the mask is set and b elsewhere. The blend looks at the top bit of each byte, so a
// mask lane must be all ones or all zeros.
inline __m256i Select(__m256i mask, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, mask); }

// ---- Depth -----------------------------------------------------------------

struct DepthRow {
    // 64-bit fixed point: `even` holds pixels 0, 1, 4, 5 and `odd` 2, 3, 6, 7,
    // so that one in-lane shuffle of the high halves gives pixels 0..7.
    __m256i even, odd, step;

    // Evaluates the plane only at the first and last covered pixels, clamps both, and steps evenly
    // between them. Covered pixels therefore stay within the depth range without a clamp for each
    // one.
    void Begin(const SpanSetup& s, int y, int xs, int xe, int xg) {
        auto fixed = [&](int x) {
            const double v =
                Clamp(s.depthValue.c + s.depthValue.dx * x + s.depthValue.dy * y, s.depthMax);
            // Scaling by 2^32 puts the whole depth value in the high half and the fraction in the
            // low half. A depth of 1000.7 arrives with its half added as 1001.2, and the high half
            // reads 1001.
            return static_cast<uint64_t>(v * 4294967296.0);
        };
        const uint64_t first = fixed(xs);
        const uint64_t last = fixed(xe - 1);
        const int n = xe - xs;
        // The ends may differ by more than a signed 64-bit value holds, and in either direction,
        // so the subtraction is done in 128 bits. Division truncates towards zero, so the steps
        // cannot overshoot the last value: from 10 to 3 over four pixels the step is -2, giving
        // 10, 8, 6, 4. A single pixel takes step 0 and avoids dividing by zero.
        const uint64_t perPixel =
            n > 1 ? static_cast<uint64_t>(
                        (static_cast<__int128>(last) - static_cast<__int128>(first)) / (n - 1))
                  : 0;
        // Lanes left of xs have a negative distance, and a falling depth has a negative step; both
        // work out through unsigned wraparound. Values in lanes outside the span may be
        // meaningless, but the cover mask keeps them from passing.
        auto lane = [&](int i) {
            return static_cast<long long>(
                first + perPixel * static_cast<uint64_t>(static_cast<int64_t>(xg + i - xs)));
        };
        even = _mm256_setr_epi64x(lane(0), lane(1), lane(4), lane(5));
        odd = _mm256_setr_epi64x(lane(2), lane(3), lane(6), lane(7));
        step = _mm256_set1_epi64x(static_cast<long long>(perPixel * 8));
    }
    __m256i Values() const {
        // Within each 128-bit half this picks elements 1 and 3 of even, then of odd, which are the
        // high words: pixels 0 to 3 in the lower half and 4 to 7 in the upper.
        return _mm256_castps_si256(_mm256_shuffle_ps(
            _mm256_castsi256_ps(even), _mm256_castsi256_ps(odd), _MM_SHUFFLE(3, 1, 3, 1)));
    }
    void Next() {
        even = _mm256_add_epi64(even, step);
        odd = _mm256_add_epi64(odd, step);
    }
};

// Holds each pass bit as a full mask, so that any comparison function runs without branches:
// kDepthLess | kDepthGreater passes whatever is not equal, and no bits pass nothing.
struct DepthCompare {
    __m256i less, equal, greater;
    void Begin(int pass) {
        less = _mm256_set1_epi32(pass & kDepthLess ? -1 : 0);
        equal = _mm256_set1_epi32(pass & kDepthEqual ? -1 : 0);
        greater = _mm256_set1_epi32(pass & kDepthGreater ? -1 : 0);
    }
    // Compares the new depth a with the stored depth b, as signed numbers, and keeps only covered
    // lanes. Callers with unsigned 32-bit values must flip the sign bits first.
    template <bool LessEqual>
    __m256i Pass(__m256i cover, __m256i a, __m256i b) const {
        const __m256i gt = _mm256_cmpgt_epi32(a, b);
        // Less-or-equal is simply not greater, which needs one comparison; the masks set by Begin
        // are not consulted here.
        if constexpr (LessEqual) return _mm256_andnot_si256(gt, cover);
        const __m256i lt = _mm256_cmpgt_epi32(b, a);
        const __m256i eq = _mm256_cmpeq_epi32(a, b);
        const __m256i ok = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(lt, less), _mm256_and_si256(eq, equal)),
            _mm256_and_si256(gt, greater));
        return _mm256_and_si256(ok, cover);
    }
};

// Eight 32-bit values to eight 16-bit ones (each below 2^16).
inline __m128i Narrow(__m256i v) {
    // The pack works in each 128-bit half separately, leaving values 0 to 3 in quadword 0 and 4 to
    // 7 in quadword 2. The permute brings those two together in the low half.
    return _mm256_castsi256_si128(
        _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), _MM_SHUFFLE(3, 1, 2, 0)));
}

// Depth test and write for one row. After Begin, each group takes one Test and then one Next, even
// where nothing passes, or the depth values fall out of step with x.
template <DepthKind Kind, bool LessEqual>
struct DepthStage {
    uint8_t* row;
    bool write;
    DepthRow values;
    DepthCompare compare;

    void Begin(const SpanSetup& s, int y, int xs, int xe, int xg) {
        // Widened before multiplying, so that the row offset is not computed in int.
        row = s.depth + static_cast<ptrdiff_t>(y) * s.depthPitch;
        write = s.depthWrite;
        values.Begin(s, y, xs, xe, xg);
        compare.Begin(s.depthPass);
    }
    __m256i Test(__m256i cover, int x) {
        const __m256i z = values.Values();
        if constexpr (Kind == DepthKind::U32) {
            auto* p = reinterpret_cast<__m256i*>(row + x * 4);
            // An aligned load: x is a multiple of 8, so the group starts 32-byte aligned as long
            // as the row itself does.
            const __m256i old = _mm256_load_si256(p);
            // AVX2 compares 32-bit integers only as signed. Flipping the top bit keeps the
            // unsigned order: 0x7FFFFFFF and 0x80000000 become -1 and 0.
            const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
            const __m256i pass = compare.template Pass<LessEqual>(cover, _mm256_xor_si256(z, sign),
                                                                  _mm256_xor_si256(old, sign));
            // The whole group is stored, with lanes that failed or lie outside the span getting
            // their old value back.
            if (write) _mm256_store_si256(p, Select(pass, z, old));
            return pass;
        } else {
            auto* p = reinterpret_cast<__m128i*>(row + x * 2);
            // Zero-extended to 32 bits, both sides are non-negative, so the signed comparison
            // needs no sign flip.
            const __m256i old = _mm256_cvtepu16_epi32(_mm_load_si128(p));
            const __m256i pass = compare.template Pass<LessEqual>(cover, z, old);
            if (write) _mm_store_si128(p, Narrow(Select(pass, z, old)));
            return pass;
        }
    }
    void Next() { values.Next(); }
};

// Without a depth buffer the cover is the result, and no depth memory is touched.
template <bool LessEqual>
struct DepthStage<DepthKind::None, LessEqual> {
    void Begin(const SpanSetup&, int, int, int, int) {}
    __m256i Test(__m256i cover, int) { return cover; }
    void Next() {}
};

// ---- Colour ----------------------------------------------------------------

template <bool PowerOfTwo>
struct Sampler {
    const uint32_t* texels;
    __m256i widthMask, heightMask;
    __m128i shift;
    __m256 width, height, invWidth, invHeight, lastU, lastV;

    void Begin(const SpanSetup& s) {
        texels = s.texels;
        // Size less one works as a wrap mask only for powers of two: 256 gives 255. The other path
        // uses the float fields instead.
        widthMask = _mm256_set1_epi32(s.texWidth - 1);
        heightMask = _mm256_set1_epi32(s.texHeight - 1);
        shift = _mm_cvtsi32_si128(s.texWidthShift);
        width = _mm256_set1_ps(static_cast<float>(s.texWidth));
        height = _mm256_set1_ps(static_cast<float>(s.texHeight));
        invWidth = _mm256_set1_ps(1.0f / s.texWidth);
        invHeight = _mm256_set1_ps(1.0f / s.texHeight);
        lastU = _mm256_set1_ps(static_cast<float>(s.texWidth - 1));
        lastV = _mm256_set1_ps(static_cast<float>(s.texHeight - 1));
    }
    // Reduces a coordinate to a whole texel in 0..last without an integer division. For t = 700.6
    // and size 300, whole is 700, turns is 2 and the result 100.
    static __m256 Wrap(__m256 t, __m256 size, __m256 inverse, __m256 last) {
        const __m256 whole = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(t));
        const __m256 turns = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_mul_ps(whole, inverse)));
        __m256 r = _mm256_sub_ps(whole, _mm256_mul_ps(turns, size));
        // The rounded inverse can put turns one off near a multiple of the size, leaving the
        // remainder below zero or at the size or more. These two steps add or take off one size to
        // correct that.
        r = _mm256_add_ps(r,
                          _mm256_and_ps(_mm256_cmp_ps(r, _mm256_setzero_ps(), _CMP_LT_OQ), size));
        r = _mm256_sub_ps(r, _mm256_and_ps(_mm256_cmp_ps(r, size, _CMP_GE_OQ), size));
        // A last bound for coordinates so large that float no longer resolves single texels:
        // whatever came out above, the index stays inside the texture.
        return _mm256_min_ps(_mm256_max_ps(r, _mm256_setzero_ps()), last);
    }
    __m256i Fetch(__m256 u, __m256 v) const {
        __m256i index;
        if constexpr (PowerOfTwo) {
            const __m256i iu = _mm256_and_si256(_mm256_cvttps_epi32(u), widthMask);
            const __m256i iv = _mm256_and_si256(_mm256_cvttps_epi32(v), heightMask);
            // The column fits in the bits that the shifted row leaves clear, so OR adds them:
            // width 256, column 5, row 2 give 512 | 5 = 517.
            index = _mm256_or_si256(_mm256_sll_epi32(iv, shift), iu);
        } else {
            const __m256 wu = Wrap(u, width, invWidth, lastU);
            const __m256 wv = Wrap(v, height, invHeight, lastV);
            // Computed in float, which holds every integer up to 2^24. With sides of at most 4096
            // the largest index is 2^24 - 1, so it is exact.
            index = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(wv, width), wu));
        }
        // All eight lanes are read, including those outside the span, where the coordinates may be
        // out of range. The wrapping above must therefore yield a valid index for any input.
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4);
    }
};

// Undoes the perspective division for one channel and rounds to an integer in 0..255. The order of
// the operands to max matters: when c is not a number the second one, zero, is returned.
inline __m256i Channel(const RowPlane& p, __m256 offset, __m256 w) {
    const __m256 c = _mm256_mul_ps(p.At(offset), w);
    return _mm256_cvtps_epi32(
        _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)));
}

template <ColourKind Kind, bool PowerOfTwo>
struct ColourStage {
    RowPlane rhw, u, v, red, green, blue;
    Sampler<PowerOfTwo> sampler;

    // The planes start at (x, y), which must be the pixel that offset 0 stands for in Shade. Only
    // the planes this kind reads are set.
    void Begin(const SpanSetup& s, double x, double y) {
        rhw.Begin(s.rhw, x, y);
        if constexpr (Kind != ColourKind::Diffuse) {
            u.Begin(s.u, x, y);
            v.Begin(s.v, x, y);
            sampler.Begin(s);
        }
        if constexpr (Kind != ColourKind::Texture) {
            red.Begin(s.red, x, y);
            green.Begin(s.green, x, y);
            blue.Begin(s.blue, x, y);
        }
    }

    // Colours for eight pixels as 0xAARRGGBB, from their distances to the row's starting pixel.
    // Dividing by the interpolated 1/w makes texture and colour correct in perspective.
    __m256i Shade(__m256 offset) const {
        const __m256 r = rhw.At(offset);
        if constexpr (Kind == ColourKind::Texture) {
            return sampler.Fetch(_mm256_div_ps(u.At(offset), r), _mm256_div_ps(v.At(offset), r));
        } else {
            // One division gives w for all three channels, which then only multiply.
            const __m256 w = _mm256_div_ps(_mm256_set1_ps(1.0f), r);
            const __m256i cr = Channel(red, offset, w), cg = Channel(green, offset, w),
                          cb = Channel(blue, offset, w);
            if constexpr (Kind == ColourKind::Diffuse) {
                // Vertex colour carries no alpha here, so the pixel is written as opaque.
                return _mm256_or_si256(
                    _mm256_or_si256(_mm256_slli_epi32(cr, 16), _mm256_slli_epi32(cg, 8)),
                    _mm256_or_si256(cb, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
            } else {
                const __m256i t =
                    sampler.Fetch(_mm256_div_ps(u.At(offset), r), _mm256_div_ps(v.At(offset), r));
                const __m256i byte = _mm256_set1_epi32(0xFF);
                // Computes texel * d / 255, rounded, without dividing. For 255 * 255, x is 65025 +
                // 128 = 65153; adding x >> 8 = 254 gives 65407, and the final shift 255. The
                // product fits in 16 bits, so the 16-bit multiply loses nothing.
                auto product = [&](__m256i texel, __m256i d) {
                    const __m256i x =
                        _mm256_add_epi32(_mm256_mullo_epi16(_mm256_and_si256(texel, byte), d),
                                         _mm256_set1_epi32(128));
                    return _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
                };
                // Each shift brings a channel down to the low byte, and product masks off the
                // channels above it.
                const __m256i pr = product(_mm256_srli_epi32(t, 16), cr);
                const __m256i pg = product(_mm256_srli_epi32(t, 8), cg);
                const __m256i pb = product(t, cb);
                // Alpha comes from the texel unchanged; the diffuse colour does not affect it.
                const __m256i alpha =
                    _mm256_and_si256(t, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
                return _mm256_or_si256(
                    _mm256_or_si256(_mm256_slli_epi32(pr, 16), _mm256_slli_epi32(pg, 8)),
                    _mm256_or_si256(pb, alpha));
            }
        }
    }
};

// ---- Target ----------------------------------------------------------------

template <TargetKind Kind>
struct TargetStage;

template <>
struct TargetStage<TargetKind::Argb32> {
    uint8_t* row;
    void Begin(const SpanSetup& s, int y) {
        row = s.colour + static_cast<ptrdiff_t>(y) * s.colourPitch;
    }
    void Write(int x, __m256i c, __m256i pass) const {
        auto* p = reinterpret_cast<__m256i*>(row + x * 4);
        // A whole group needs no read of what it covers.
        if (_mm256_testc_si256(pass, _mm256_set1_epi32(-1)))
            _mm256_store_si256(p, c);
        else
            _mm256_store_si256(p, Select(pass, c, _mm256_load_si256(p)));
    }
};

template <>
struct TargetStage<TargetKind::Packed16> {
    // Moves one 8-bit channel into its place in a 16-bit pixel, keeping its top 8 - drop bits. Red
    // with drop 3 and shift 11 goes right by 19, is masked with 31 and goes left by 11, so 0xFF
    // becomes 0xF800.
    struct Field {
        __m128i right, left;
        __m256i mask;
        void Begin(int from, int drop, int to) {
            right = _mm_cvtsi32_si128(from + drop);
            mask = _mm256_set1_epi32((1 << (8 - drop)) - 1);
            left = _mm_cvtsi32_si128(to);
        }
        __m256i Of(__m256i c) const {
            return _mm256_sll_epi32(_mm256_and_si256(_mm256_srl_epi32(c, right), mask), left);
        }
    };
    uint8_t* row;
    Field red, green, blue;
    void Begin(const SpanSetup& s, int y) {
        row = s.colour + static_cast<ptrdiff_t>(y) * s.colourPitch;
        red.Begin(16, s.redDrop, s.redShift);
        green.Begin(8, s.greenDrop, s.greenShift);
        blue.Begin(0, s.blueDrop, s.blueShift);
    }
    void Write(int x, __m256i c, __m256i pass) const {
        const __m256i packed = _mm256_or_si256(_mm256_or_si256(red.Of(c), green.Of(c)), blue.Of(c));
        auto* p = reinterpret_cast<__m128i*>(row + x * 2);
        // The old pixels are needed because the store covers all eight, including those that did
        // not pass.
        const __m256i old = _mm256_cvtepu16_epi32(_mm_load_si128(p));
        _mm_store_si128(p, Narrow(Select(pass, packed, old)));
    }
};

template <>
struct TargetStage<TargetKind::Rgb24> {
    uint8_t* row;
    void Begin(const SpanSetup& s, int y) {
        row = s.colour + static_cast<ptrdiff_t>(y) * s.colourPitch;
    }
    void Write(int x, __m256i c, __m256i pass) const {
        // Eight three-byte pixels do not line up with the 32-bit lanes, so colours and mask go
        // through memory and pixels are written one by one. Skipped pixels are not touched at all.
        alignas(32) uint32_t colour[8];
        alignas(32) int32_t mask[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(colour), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(mask), pass);
        for (int i = 0; i < 8; ++i) {
            if (mask[i] == 0) continue;
            uint8_t* p = row + (x + i) * 3;
            // Bytes go out blue first, then green and red; alpha is dropped.
            p[0] = colour[i] & 0xFF;
            p[1] = (colour[i] >> 8) & 0xFF;
            p[2] = (colour[i] >> 16) & 0xFF;
        }
    }
};

// ---- The span --------------------------------------------------------------

template <DepthKind D, bool LessEqual, ColourKind C, bool PowerOfTwo, TargetKind T>
void Span(const SpanSetup& s, int y, int xs, int xe) {
    const int xg = xs & ~7;  // rows are padded to 16 pixels, so groups of eight stay inside
    DepthStage<D, LessEqual> depth;
    depth.Begin(s, y, xs, xe, xg);
    ColourStage<C, PowerOfTwo> colour;
    // Starts at xg rather than xs, because offset 0 is the group's first lane, whether or not the
    // span covers it.
    colour.Begin(s, xg, y);
    TargetStage<T> target;
    target.Begin(s, y);

    __m256 offset = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i lane =
        _mm256_add_epi32(_mm256_set1_epi32(xg), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    // There is only a greater-than comparison, so x >= xs is tested as x > xs - 1. A span from 5
    // to 12 covers lanes 5 to 7 of the first group and pixels 8 to 11 of the second.
    const __m256i beforeFirst = _mm256_set1_epi32(xs - 1), end = _mm256_set1_epi32(xe);
    for (int x = xg; x < xe; x += 8) {
        const __m256i cover =
            _mm256_and_si256(_mm256_cmpgt_epi32(lane, beforeFirst), _mm256_cmpgt_epi32(end, lane));
        const __m256i pass = depth.Test(cover, x);
        // Shading is skipped when no pixel in the group passes, which saves the divisions and
        // texture reads of hidden groups. The steps below still run, to keep offset, lane and
        // depth together.
        if (!_mm256_testz_si256(pass, pass)) target.Write(x, colour.Shade(offset), pass);
        offset = _mm256_add_ps(offset, _mm256_set1_ps(8.0f));
        lane = _mm256_add_epi32(lane, _mm256_set1_epi32(8));
        depth.Next();
    }
}

template <DepthKind D, bool LessEqual, ColourKind C, bool PowerOfTwo>
SpanFunction ForTarget(TargetKind target) {
    switch (target) {
        case TargetKind::Argb32: return &Span<D, LessEqual, C, PowerOfTwo, TargetKind::Argb32>;
        case TargetKind::Rgb24: return &Span<D, LessEqual, C, PowerOfTwo, TargetKind::Rgb24>;
        case TargetKind::Packed16: return &Span<D, LessEqual, C, PowerOfTwo, TargetKind::Packed16>;
    }
    return nullptr;
}

template <DepthKind D, bool LessEqual>
SpanFunction ForColour(ColourKind colour, bool powerOfTwo, TargetKind target) {
    switch (colour) {
        // No texture is sampled, so the power-of-two argument is fixed and both cases share one
        // instance.
        case ColourKind::Diffuse: return ForTarget<D, LessEqual, ColourKind::Diffuse, true>(target);
        case ColourKind::Texture:
            return powerOfTwo ? ForTarget<D, LessEqual, ColourKind::Texture, true>(target)
                              : ForTarget<D, LessEqual, ColourKind::Texture, false>(target);
        case ColourKind::Modulate:
            return powerOfTwo ? ForTarget<D, LessEqual, ColourKind::Modulate, true>(target)
                              : ForTarget<D, LessEqual, ColourKind::Modulate, false>(target);
    }
    return nullptr;
}

}  // namespace

SpanFunction SelectWideSpan(DepthKind depth, bool lessEqual, ColourKind colour, bool powerOfTwo,
                            TargetKind target) {
    switch (depth) {
        // With no depth test lessEqual makes no difference, so it is fixed too.
        case DepthKind::None: return ForColour<DepthKind::None, true>(colour, powerOfTwo, target);
        case DepthKind::U16:
            // Pass lessEqual as true only when depthPass is exactly less and equal: those
            // instances ignore the bits in the setup.
            return lessEqual ? ForColour<DepthKind::U16, true>(colour, powerOfTwo, target)
                             : ForColour<DepthKind::U16, false>(colour, powerOfTwo, target);
        case DepthKind::U32:
            return lessEqual ? ForColour<DepthKind::U32, true>(colour, powerOfTwo, target)
                             : ForColour<DepthKind::U32, false>(colour, powerOfTwo, target);
    }
    return nullptr;
}

}  // namespace d3d8

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
