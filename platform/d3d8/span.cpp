#include "platform/d3d8/span.h"

#include <emmintrin.h>

#include <cstddef>

namespace d3d8 {
namespace {

// A plane along one row: its value at the row's first group, plus its step
// per pixel times each lane's offset from there (no accumulated error).
struct RowPlane {
    __m128 start, dx;
    void Begin(const Plane& p, double x, double y) {
        start = _mm_set1_ps(static_cast<float>(p.At(x, y)));
        dx = _mm_set1_ps(static_cast<float>(p.dx));
    }
    __m128 At(__m128 offset) const { return _mm_add_ps(start, _mm_mul_ps(dx, offset)); }
};

inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// ---- Depth: test and write ------------------------------------------------

// Depth along the row is exact fixed point: the format's units with 32
// fraction bits, stepped from the row's first to its last pixel, both clamped
// to the format's range, so no pixel of the row can leave that range.
struct DepthRow {
    __m128i lo, hi, step;  // lanes 0-1, 2-3 as 64-bit values; step for four pixels

    void Begin(const SpanSetup& s, int y, int xs, int xe, int xg) {
        auto fixed = [&](int x) {
            double v = s.depthValue.At(x, y);
            v = v > 0.0 ? (v < s.depthMax ? v : s.depthMax) : 0.0;  // not a number: 0
            return static_cast<uint64_t>(v * 4294967296.0);
        };
        const uint64_t first = fixed(xs);
        const uint64_t last = fixed(xe - 1);
        const int n = xe - xs;
        // Wrapping 64-bit arithmetic: every covered pixel's true value is in range.
        const uint64_t perPixel =
            n > 1 ? static_cast<uint64_t>(
                        (static_cast<__int128>(last) - static_cast<__int128>(first)) / (n - 1))
                  : 0;
        uint64_t lane[4];
        for (int i = 0; i < 4; ++i)
            lane[i] = first + perPixel * static_cast<uint64_t>(static_cast<int64_t>(xg + i - xs));
        lo = _mm_set_epi64x(static_cast<int64_t>(lane[1]), static_cast<int64_t>(lane[0]));
        hi = _mm_set_epi64x(static_cast<int64_t>(lane[3]), static_cast<int64_t>(lane[2]));
        step = _mm_set1_epi64x(static_cast<int64_t>(perPixel * 4));
    }
    __m128i Values() const {  // the integer parts of the four lanes
        return _mm_castps_si128(
            _mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), _MM_SHUFFLE(3, 1, 3, 1)));
    }
    void Next() {
        lo = _mm_add_epi64(lo, step);
        hi = _mm_add_epi64(hi, step);
    }
};

struct DepthCompare {
    __m128i less, equal, greater;
    void Begin(int pass) {
        less = _mm_set1_epi32(pass & kDepthLess ? -1 : 0);
        equal = _mm_set1_epi32(pass & kDepthEqual ? -1 : 0);
        greater = _mm_set1_epi32(pass & kDepthGreater ? -1 : 0);
    }
    // a and b are signed-comparable.
    template <bool LessEqual>
    __m128i Pass(__m128i cover, __m128i a, __m128i b) const {
        const __m128i gt = _mm_cmpgt_epi32(a, b);
        if constexpr (LessEqual) return _mm_andnot_si128(gt, cover);
        const __m128i lt = _mm_cmpgt_epi32(b, a);
        const __m128i eq = _mm_cmpeq_epi32(a, b);
        const __m128i ok =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(lt, less), _mm_and_si128(eq, equal)),
                         _mm_and_si128(gt, greater));
        return _mm_and_si128(ok, cover);
    }
};

template <DepthKind Kind, bool LessEqual>
struct DepthStage {
    uint8_t* row;
    bool write;
    DepthRow values;
    DepthCompare compare;

    void Begin(const SpanSetup& s, int y, int xs, int xe, int xg) {
        row = s.depth + static_cast<ptrdiff_t>(y) * s.depthPitch;
        write = s.depthWrite;
        values.Begin(s, y, xs, xe, xg);
        compare.Begin(s.depthPass);
    }
    __m128i Test(__m128i cover, int x) {
        const __m128i z = values.Values();
        if constexpr (Kind == DepthKind::U32) {
            auto* p = reinterpret_cast<__m128i*>(row + x * 4);
            const __m128i old = _mm_load_si128(p);
            const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
            const __m128i pass = compare.template Pass<LessEqual>(cover, _mm_xor_si128(z, sign),
                                                                  _mm_xor_si128(old, sign));
            if (write) _mm_store_si128(p, Select(pass, z, old));
            return pass;
        } else {
            auto* p = reinterpret_cast<__m128i*>(row + x * 2);
            const __m128i old = _mm_unpacklo_epi16(_mm_loadl_epi64(p), _mm_setzero_si128());
            const __m128i pass = compare.template Pass<LessEqual>(cover, z, old);
            if (write) {
                const __m128i bias = _mm_set1_epi32(0x8000);
                const __m128i packed =
                    _mm_packs_epi32(_mm_sub_epi32(Select(pass, z, old), bias), _mm_setzero_si128());
                _mm_storel_epi64(p,
                                 _mm_xor_si128(packed, _mm_set1_epi16(static_cast<short>(0x8000))));
            }
            return pass;
        }
    }
    void Next() { values.Next(); }
};

template <bool LessEqual>
struct DepthStage<DepthKind::None, LessEqual> {
    void Begin(const SpanSetup&, int, int, int, int) {}
    __m128i Test(__m128i cover, int) { return cover; }
    void Next() {}
};

// ---- Colour: texture, diffuse, or their product ---------------------------

template <bool PowerOfTwo>
struct Sampler {
    const uint32_t* texels;
    __m128i widthMask, heightMask, shift;
    __m128 width, height, invWidth, invHeight, lastU, lastV;

    void Begin(const SpanSetup& s) {
        texels = s.texels;
        widthMask = _mm_set1_epi32(s.texWidth - 1);
        heightMask = _mm_set1_epi32(s.texHeight - 1);
        shift = _mm_cvtsi32_si128(s.texWidthShift);
        width = _mm_set1_ps(static_cast<float>(s.texWidth));
        height = _mm_set1_ps(static_cast<float>(s.texHeight));
        invWidth = _mm_set1_ps(1.0f / s.texWidth);
        invHeight = _mm_set1_ps(1.0f / s.texHeight);
        lastU = _mm_set1_ps(static_cast<float>(s.texWidth - 1));
        lastV = _mm_set1_ps(static_cast<float>(s.texHeight - 1));
    }

    // t mod size for t >= 0 in texels, exact below 2^24, clamped so that no
    // value (however wild) indexes outside the texture.
    static __m128 Wrap(__m128 t, __m128 size, __m128 inverse, __m128 last) {
        const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(t));
        const __m128 turns = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(whole, inverse)));
        __m128 r = _mm_sub_ps(whole, _mm_mul_ps(turns, size));
        r = _mm_add_ps(r, _mm_and_ps(_mm_cmplt_ps(r, _mm_setzero_ps()), size));
        r = _mm_sub_ps(r, _mm_and_ps(_mm_cmpge_ps(r, size), size));
        return _mm_min_ps(_mm_max_ps(r, _mm_setzero_ps()), last);
    }

    __m128i Fetch(__m128 u, __m128 v) const {
        __m128i index;
        if constexpr (PowerOfTwo) {
            const __m128i iu = _mm_and_si128(_mm_cvttps_epi32(u), widthMask);
            const __m128i iv = _mm_and_si128(_mm_cvttps_epi32(v), heightMask);
            index = _mm_or_si128(_mm_sll_epi32(iv, shift), iu);
        } else {
            const __m128 wu = Wrap(u, width, invWidth, lastU);
            const __m128 wv = Wrap(v, height, invHeight, lastV);
            index = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(wv, width), wu));
        }
        alignas(16) int32_t i[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
        return _mm_setr_epi32(static_cast<int>(texels[i[0]]), static_cast<int>(texels[i[1]]),
                              static_cast<int>(texels[i[2]]), static_cast<int>(texels[i[3]]));
    }
};

struct DiffuseRow {
    RowPlane red, green, blue;
    void Begin(const SpanSetup& s, double x, double y) {
        red.Begin(s.red, x, y);
        green.Begin(s.green, x, y);
        blue.Begin(s.blue, x, y);
    }
    static __m128i Channel(const RowPlane& p, __m128 offset, __m128 w) {
        const __m128 c = _mm_mul_ps(p.At(offset), w);
        return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), _mm_set1_ps(255.0f)));
    }
};

template <ColourKind Kind, bool PowerOfTwo>
struct ColourStage {
    RowPlane rhw, u, v;
    DiffuseRow diffuse;
    Sampler<PowerOfTwo> sampler;

    void Begin(const SpanSetup& s, double x, double y) {
        rhw.Begin(s.rhw, x, y);
        if constexpr (Kind != ColourKind::Diffuse) {
            u.Begin(s.u, x, y);
            v.Begin(s.v, x, y);
            sampler.Begin(s);
        }
        if constexpr (Kind != ColourKind::Texture) diffuse.Begin(s, x, y);
    }

    __m128i Shade(__m128 offset) const {
        const __m128 r = rhw.At(offset);
        if constexpr (Kind == ColourKind::Texture) {
            return sampler.Fetch(_mm_div_ps(u.At(offset), r), _mm_div_ps(v.At(offset), r));
        } else {
            const __m128 w = _mm_div_ps(_mm_set1_ps(1.0f), r);
            const __m128i red = DiffuseRow::Channel(diffuse.red, offset, w);
            const __m128i green = DiffuseRow::Channel(diffuse.green, offset, w);
            const __m128i blue = DiffuseRow::Channel(diffuse.blue, offset, w);
            if constexpr (Kind == ColourKind::Diffuse) {
                return _mm_or_si128(
                    _mm_or_si128(_mm_slli_epi32(red, 16), _mm_slli_epi32(green, 8)),
                    _mm_or_si128(blue, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
            } else {
                const __m128i t =
                    sampler.Fetch(_mm_div_ps(u.At(offset), r), _mm_div_ps(v.At(offset), r));
                const __m128i byte = _mm_set1_epi32(0xFF);
                // round(a * b / 255) for bytes a, b, per channel.
                auto product = [&](__m128i texel, __m128i d) {
                    __m128i x = _mm_add_epi32(_mm_mullo_epi16(_mm_and_si128(texel, byte), d),
                                              _mm_set1_epi32(128));
                    return _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), 8);
                };
                const __m128i pr = product(_mm_srli_epi32(t, 16), red);
                const __m128i pg = product(_mm_srli_epi32(t, 8), green);
                const __m128i pb = product(t, blue);
                const __m128i alpha =
                    _mm_and_si128(t, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
                return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(pr, 16), _mm_slli_epi32(pg, 8)),
                                    _mm_or_si128(pb, alpha));
            }
        }
    }
};

// ---- Target: colour write in the back buffer's format ---------------------

template <TargetKind Kind>
struct TargetStage;

template <>
struct TargetStage<TargetKind::Argb32> {
    uint8_t* row;
    void Begin(const SpanSetup& s, int y) {
        row = s.colour + static_cast<ptrdiff_t>(y) * s.colourPitch;
    }
    void Write(int x, __m128i c, __m128i pass) const {
        auto* p = reinterpret_cast<__m128i*>(row + x * 4);
        _mm_store_si128(p, Select(pass, c, _mm_load_si128(p)));
    }
};

template <>
struct TargetStage<TargetKind::Packed16> {
    // One channel: its 8 bits at `from` in the ARGB word, `drop` low bits
    // dropped, the rest moved to `to`.
    struct Field {
        __m128i right, mask, left;
        void Begin(int from, int drop, int to) {
            right = _mm_cvtsi32_si128(from + drop);
            mask = _mm_set1_epi32((1 << (8 - drop)) - 1);
            left = _mm_cvtsi32_si128(to);
        }
        __m128i Of(__m128i c) const {
            return _mm_sll_epi32(_mm_and_si128(_mm_srl_epi32(c, right), mask), left);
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
    void Write(int x, __m128i c, __m128i pass) const {
        const __m128i packed = _mm_or_si128(_mm_or_si128(red.Of(c), green.Of(c)), blue.Of(c));
        auto* p = reinterpret_cast<__m128i*>(row + x * 2);
        const __m128i old = _mm_unpacklo_epi16(_mm_loadl_epi64(p), _mm_setzero_si128());
        const __m128i bias = _mm_set1_epi32(0x8000);
        const __m128i out =
            _mm_packs_epi32(_mm_sub_epi32(Select(pass, packed, old), bias), _mm_setzero_si128());
        _mm_storel_epi64(p, _mm_xor_si128(out, _mm_set1_epi16(static_cast<short>(0x8000))));
    }
};

template <>
struct TargetStage<TargetKind::Rgb24> {
    uint8_t* row;
    void Begin(const SpanSetup& s, int y) {
        row = s.colour + static_cast<ptrdiff_t>(y) * s.colourPitch;
    }
    void Write(int x, __m128i c, __m128i pass) const {
        alignas(16) uint32_t colour[4];
        alignas(16) int32_t mask[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(colour), c);
        _mm_store_si128(reinterpret_cast<__m128i*>(mask), pass);
        for (int i = 0; i < 4; ++i) {
            if (mask[i] == 0) continue;
            uint8_t* p = row + (x + i) * 3;
            p[0] = colour[i] & 0xFF;
            p[1] = (colour[i] >> 8) & 0xFF;
            p[2] = (colour[i] >> 16) & 0xFF;
        }
    }
};

// ---- The span -------------------------------------------------------------

template <DepthKind D, bool LessEqual, ColourKind C, bool PowerOfTwo, TargetKind T>
void Span(const SpanSetup& s, int y, int xs, int xe) {
    const int xg = xs & ~3;  // groups start on multiples of four: rows are padded to them
    DepthStage<D, LessEqual> depth;
    depth.Begin(s, y, xs, xe, xg);
    ColourStage<C, PowerOfTwo> colour;
    colour.Begin(s, xg, y);
    TargetStage<T> target;
    target.Begin(s, y);

    __m128 offset = _mm_setr_ps(0, 1, 2, 3);
    __m128i lane = _mm_setr_epi32(xg, xg + 1, xg + 2, xg + 3);
    const __m128i beforeFirst = _mm_set1_epi32(xs - 1), end = _mm_set1_epi32(xe);
    for (int x = xg; x < xe; x += 4) {
        const __m128i cover =
            _mm_and_si128(_mm_cmpgt_epi32(lane, beforeFirst), _mm_cmplt_epi32(lane, end));
        const __m128i pass = depth.Test(cover, x);
        if (_mm_movemask_epi8(pass) != 0) target.Write(x, colour.Shade(offset), pass);
        offset = _mm_add_ps(offset, _mm_set1_ps(4.0f));
        lane = _mm_add_epi32(lane, _mm_set1_epi32(4));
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

bool wideAllowed = true;

}  // namespace

bool WideSpansAvailable() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

void AllowWideSpans(bool allowed) { wideAllowed = allowed; }

SpanFunction SelectSpan(DepthKind depth, bool lessEqual, ColourKind colour, bool powerOfTwo,
                        TargetKind target) {
    if (wideAllowed && WideSpansAvailable())
        return SelectWideSpan(depth, lessEqual, colour, powerOfTwo, target);
    switch (depth) {
        case DepthKind::None: return ForColour<DepthKind::None, true>(colour, powerOfTwo, target);
        case DepthKind::U16:
            return lessEqual ? ForColour<DepthKind::U16, true>(colour, powerOfTwo, target)
                             : ForColour<DepthKind::U16, false>(colour, powerOfTwo, target);
        case DepthKind::U32:
            return lessEqual ? ForColour<DepthKind::U32, true>(colour, powerOfTwo, target)
                             : ForColour<DepthKind::U32, false>(colour, powerOfTwo, target);
    }
    return nullptr;
}

}  // namespace d3d8
