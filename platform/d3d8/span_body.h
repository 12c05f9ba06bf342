// SPDX-License-Identifier: MIT
// The pixel stage, written once over a lane type. Each span translation unit
// (span_kind.cpp.in) includes it inside its own anonymous namespace, after
// the lanes of its width (span_lanes_sse2.h, span_lanes_avx2.h or
// span_lanes_avx512.h), which define:
//   kLanes                  pixels in a group
//   Floats, Ints, Longs     kLanes floats, 32-bit integers (masks too: all
//                           bits of a lane set or clear), 64-bit integers
//                           (Ramp(a, d): lane i holds a + i * d, wrapping)
//   Count                   a shift count, set once per span
// and the few operations on them used below. Gather(base, index, lastIndex,
// lowest, rowStep) reads base[index] per lane, each index at most lastIndex;
// on the way it may load runs of texels that start from base[0] to
// base[lastIndex] (the texture keeps kTexelsReadPast texels after its last
// for them to reach into). Every lane of `lowest` and `rowStep` holds the
// same value: `lowest` (0 or kLanes - 1) names the lane whose index is
// likely the group's smallest, and `rowStep` is the step of index to the
// next row of texels that the other lanes reach, if any (one row either way).
//
// Nothing here may call an inline function of a header (a member function
// defined in span.h, say): compiled for AVX2, its copy could stand in for
// the one used elsewhere.

// Everything a span calls is inlined into it, so that its stages' state
// stays in registers rather than in memory behind a call.
#define SPAN_INLINE [[gnu::always_inline]] inline

// ---- Shared arithmetic ----------------------------------------------------------

// Where a row's colour planes are evaluated from: x rounded down to a
// multiple of this. Any group's lanes then sit at the same whole offsets
// from it (a sixteen-wide group may start eight pixels before it).
constexpr int kPlaneOrigin = 8;

SPAN_INLINE double PlaneValue(const Plane& p, double x, double y) {
    return p.c + p.dx * x + p.dy * y;
}

// Into 0..high; not a number becomes 0.
SPAN_INLINE double Clamp(double v, double high) { return v > 0.0 ? (v < high ? v : high) : 0.0; }

// A plane along one row: its value at the row's first group, plus its step
// per pixel times each lane's offset from there (no accumulated error).
struct RowPlane {
    Floats start, dx;
    SPAN_INLINE void Begin(const Plane& p, double x, double y) {
        start = Fill(static_cast<float>(PlaneValue(p, x, y)));
        dx = Fill(static_cast<float>(p.dx));
    }
    SPAN_INLINE Floats At(Floats offset) const { return start + dx * offset; }
};

// ---- Depth: test and write ------------------------------------------------------

// Depth along the row is exact fixed point: the format's units with 32
// fraction bits, stepped from the row's first to its last pixel, both clamped
// to the format's range, so no pixel of the row can leave that range.
struct DepthRow {
    Longs values, step;
    uint32_t firstWhole, lastWhole;  // the integer parts at the span's ends

    SPAN_INLINE void Begin(const SpanSetup& s, int y, int xs, int xe, int xg) {
        auto fixed = [&](int x) {
            const double v = Clamp(PlaneValue(s.depthValue, x, y), s.depthMax);
            return static_cast<uint64_t>(v * 4294967296.0);
        };
        const uint64_t first = fixed(xs);
        const uint64_t last = fixed(xe - 1);
        firstWhole = static_cast<uint32_t>(first >> 32);
        lastWhole = static_cast<uint32_t>(last >> 32);
        const int n = xe - xs;
        // The signed step (rounded towards zero) as a wrapping 64-bit number:
        // every covered pixel's true value is in range.
        uint64_t perPixel = 0;
        if (n > 1) {
            const uint64_t rise = last >= first ? last - first : first - last;
            const uint64_t magnitude = rise / static_cast<uint64_t>(n - 1);
            perPixel = last >= first ? magnitude : 0 - magnitude;
        }
        values =
            Ramp(first + perPixel * static_cast<uint64_t>(static_cast<int64_t>(xg - xs)), perPixel);
        step = FillLongs(perPixel * kLanes);
    }
    SPAN_INLINE Ints Values() const { return HighHalves(values); }  // the integer parts
    SPAN_INLINE void Next() { values = values + step; }
};

struct DepthCompare {
    Ints less, equal, greater;
    SPAN_INLINE void Begin(int pass) {
        less = Fill(pass & kDepthLess ? -1 : 0);
        equal = Fill(pass & kDepthEqual ? -1 : 0);
        greater = Fill(pass & kDepthGreater ? -1 : 0);
    }
    // a and b are signed-comparable.
    SPAN_INLINE Ints Pass(Ints cover, Ints a, Ints b) const {
        const Ints gt = Greater(a, b);
        const Ints lt = Greater(b, a);
        const Ints eq = Equal(a, b);
        return ((lt & less) | (eq & equal) | (gt & greater)) & cover;
    }
};

// Edge groups (the first and last of a span, when the span does not cover
// them whole) test and write under the cover mask; the groups between cover
// every lane. With less-or-equal, the value kept is the smaller of the old
// and the new, and the pixel passes where that is the new one.
// On a fresh row every lane outside the part drawn holds the clear value,
// unread (a `FreshGroup`); and when both ends of the span pass against it,
// every pixel between does (the depths run one way from end to end, and each
// test passes on one side of the clear value, or on it), so those groups are
// drawn `Sure`, testing nothing.
template <DepthKind Kind, bool LessEqual, bool Write, bool Fresh>
struct DepthStage {
    static_assert(Write || !Fresh);
    uint8_t* row;
    Ints clear;
    DepthRow values;
    DepthCompare compare;
    bool sure = false;

    SPAN_INLINE void Begin(const SpanSetup& s, int y, int xs, int xe, int xg) {
        row = s.depth + static_cast<ptrdiff_t>(y) * s.depthPitch;
        clear = Fill(static_cast<int>(s.clearDepth));
        values.Begin(s, y, xs, xe, xg);
        compare.Begin(s.depthPass);
        if constexpr (Fresh) {
            const int passes = LessEqual ? kDepthLess | kDepthEqual : s.depthPass;
            auto against = [&](uint32_t z) {
                return z < s.clearDepth    ? kDepthLess
                       : z == s.clearDepth ? kDepthEqual
                                           : kDepthGreater;
            };
            sure = (against(values.firstWhole) & passes) && (against(values.lastWhole) & passes) &&
                   passes != (kDepthLess | kDepthGreater);
        }
    }
    SPAN_INLINE bool Sure() const { return sure; }

    template <bool Edge, bool Sure, bool FreshGroup>
    SPAN_INLINE Ints Test(Ints cover, int x) {
        static_assert(Fresh || !FreshGroup);
        uint8_t* p = row + x * (Kind == DepthKind::U32 ? 4 : 2);
        const Ints z = values.Values();
        if constexpr (Sure) {
            static_assert(FreshGroup);
            const Ints kept = Edge ? Select(cover, z, clear) : z;
            if constexpr (Kind == DepthKind::U32)
                Store32(p, kept);
            else
                Store16(p, kept);
            return Edge ? cover : Fill(-1);
        }
        const Ints old = FreshGroup ? clear : Kind == DepthKind::U32 ? Load32(p) : Load16(p);
        Ints pass, kept;
        if constexpr (LessEqual) {
            kept = MinUnsigned(z, old);
            pass = Equal(kept, z);
            if constexpr (Edge) {
                pass = pass & cover;
                kept = Select(cover, kept, old);
            }
        } else {
            const Ints all = Fill(-1);
            if constexpr (Kind == DepthKind::U32) {
                const Ints sign = Fill(static_cast<int>(0x80000000u));
                pass = compare.Pass(Edge ? cover : all, z ^ sign, old ^ sign);
            } else {
                pass = compare.Pass(Edge ? cover : all, z, old);
            }
            kept = Select(pass, z, old);
        }
        if constexpr (Write) {
            if constexpr (Kind == DepthKind::U32)
                Store32(p, kept);
            else
                Store16(p, kept);
        }
        return pass;
    }
    SPAN_INLINE void Next() { values.Next(); }
};

template <bool LessEqual, bool Write, bool Fresh>
struct DepthStage<DepthKind::None, LessEqual, Write, Fresh> {
    SPAN_INLINE void Begin(const SpanSetup&, int, int, int, int) {}
    SPAN_INLINE bool Sure() const { return true; }
    template <bool Edge, bool Sure, bool FreshGroup>
    SPAN_INLINE Ints Test(Ints cover, int) {
        return Edge ? cover : Fill(-1);
    }
    SPAN_INLINE void Next() {}
};

// ---- Colour: texture, diffuse, or their product ---------------------------------

template <bool PowerOfTwo>
struct Sampler {
    const uint32_t* texels;
    Ints widthMask, heightMask, lastIndex, lowest, rowStep;
    Count shift;
    Floats width, height, invWidth, invHeight, lastU, lastV;

    // By columns, the texture is read as its copy stored column after
    // column: u and v trade places (and so do the sides), which gives the
    // same texels. readU and readV are the steps along the row of the u and
    // v read: from the lowest lane on (the last where u falls, or where u
    // stays and v falls), the lanes step back a row of texels where v falls
    // and on a row where it rises.
    SPAN_INLINE void Begin(const SpanSetup& s, bool byColumns, double readU, double readV) {
        texels = byColumns ? s.columns : s.texels;
        const int w = byColumns ? s.texHeight : s.texWidth;
        const int h = byColumns ? s.texWidth : s.texHeight;
        widthMask = Fill(w - 1);
        heightMask = Fill(h - 1);
        lastIndex = Fill(w * h - 1);
        const bool fromLast = (readU != 0 ? readU : readV) < 0;
        lowest = Fill(fromLast ? kLanes - 1 : 0);
        rowStep = Fill((readV < 0) != fromLast ? -w : w);
        shift = CountOf(byColumns ? s.texHeightShift : s.texWidthShift);
        width = Fill(static_cast<float>(w));
        height = Fill(static_cast<float>(h));
        invWidth = Fill(1.0f / w);
        invHeight = Fill(1.0f / h);
        lastU = Fill(static_cast<float>(w - 1));
        lastV = Fill(static_cast<float>(h - 1));
    }

    // t mod size for t >= 0 in texels, exact below 2^24, clamped so that no
    // value (however wild) indexes outside the texture.
    SPAN_INLINE static Floats Wrap(Floats t, Floats size, Floats inverse, Floats last) {
        const Floats zero = Fill(0.0f);
        const Floats whole = ToFloats(Truncate(t));
        const Floats turns = ToFloats(Truncate(whole * inverse));
        Floats r = whole - turns * size;
        r = r + (Less(r, zero) & size);
        r = r - (GreaterEqual(r, size) & size);
        return Min(Max(r, zero), last);
    }

    SPAN_INLINE Ints Fetch(Floats u, Floats v) const {
        if constexpr (PowerOfTwo) {
            const Ints iu = Truncate(u) & widthMask;
            const Ints iv = Truncate(v) & heightMask;
            return Gather(texels, ShiftLeft(iv, shift) | iu, lastIndex, lowest, rowStep);
        } else {
            const Floats wu = Wrap(u, width, invWidth, lastU);
            const Floats wv = Wrap(v, height, invHeight, lastV);
            return Gather(texels, Truncate(wv * width + wu), lastIndex, lowest, rowStep);
        }
    }
};

// One diffuse channel, perspective-correct, rounded into 0..255.
SPAN_INLINE Ints Channel(const RowPlane& p, Floats offset, Floats w) {
    return Round(Min(Max(p.At(offset) * w, Fill(0.0f)), Fill(255.0f)));
}

// round(a * b / 255) for bytes a (the low byte of texel) and b.
SPAN_INLINE Ints Product(Ints texel, Ints b) {
    const Ints x = MulLow16(texel & Fill(0xFF), b) + Fill(128);
    return (x + (x >> 8)) >> 8;
}

template <ColourKind Kind, bool PowerOfTwo>
struct ColourStage {
    RowPlane rhw, u, v, red, green, blue;
    Sampler<PowerOfTwo> sampler;

    SPAN_INLINE void Begin(const SpanSetup& s, double x, double y) {
        rhw.Begin(s.rhw, x, y);
        if constexpr (Kind != ColourKind::Diffuse) {
            // Along a row u and v each run one way (each is a ratio of two
            // linear functions of x), so the texel indices of a group, row
            // after row of the texture, mostly rise or fall with u's lanes
            // (with v's where u does not change). Where u moves less than a
            // texel over a group and v more, the group's texels lie down one
            // column: the copy by columns has them side by side. (du and dv
            // are the steps per pixel in texels, times r squared.)
            const double r = PlaneValue(s.rhw, x, y);
            const double du = s.u.dx * r - PlaneValue(s.u, x, y) * s.rhw.dx;
            const double dv = s.v.dx * r - PlaneValue(s.v, x, y) * s.rhw.dx;
            const double au = du < 0 ? -du : du, av = dv < 0 ? -dv : dv;
            const bool byColumns = s.columns != nullptr && au * kLanes < r * r && av > au;
            u.Begin(byColumns ? s.v : s.u, x, y);
            v.Begin(byColumns ? s.u : s.v, x, y);
            sampler.Begin(s, byColumns, byColumns ? dv : du, byColumns ? du : dv);
        }
        if constexpr (Kind != ColourKind::Texture) {
            red.Begin(s.red, x, y);
            green.Begin(s.green, x, y);
            blue.Begin(s.blue, x, y);
        }
    }

    SPAN_INLINE Ints Shade(Floats offset) const {
        const Floats r = rhw.At(offset);
        const Ints opaque = Fill(static_cast<int>(0xFF000000u));
        if constexpr (Kind == ColourKind::Texture) {
            return sampler.Fetch(u.At(offset) / r, v.At(offset) / r);
        } else {
            const Floats w = Fill(1.0f) / r;
            const Ints cr = Channel(red, offset, w), cg = Channel(green, offset, w),
                       cb = Channel(blue, offset, w);
            if constexpr (Kind == ColourKind::Diffuse) {
                return (cr << 16) | (cg << 8) | cb | opaque;
            } else {
                const Ints t = sampler.Fetch(u.At(offset) / r, v.At(offset) / r);
                return (Product(t >> 16, cr) << 16) | (Product(t >> 8, cg) << 8) | Product(t, cb) |
                       (t & opaque);
            }
        }
    }
};

// ---- Target: colour write in the back buffer's format ---------------------------

template <TargetKind Kind>
struct TargetStage;

// The row of the back buffer a target stage writes, and the clear colour
// that a fresh row holds (unread) where the span does not draw.
struct TargetRow {
    uint8_t* row;
    Ints clear;
    SPAN_INLINE void Begin(const SpanSetup& s, int y) {
        row = s.colour + static_cast<ptrdiff_t>(y) * s.colourPitch;
        clear = Fill(static_cast<int>(s.clearColour));
    }
};

// `Whole`: every lane passes, known before the group.
template <>
struct TargetStage<TargetKind::Argb32> : TargetRow {
    template <bool Fresh, bool Whole>
    SPAN_INLINE void Write(int x, Ints c, Ints pass) const {
        uint8_t* p = row + x * 4;
        // A whole group needs no read of what it covers.
        Store32(p, Whole || All(pass) ? c : Select(pass, c, Fresh ? clear : Load32(p)));
    }
    SPAN_INLINE void Clear(int x) const { Store32(row + x * 4, clear); }
};

template <>
struct TargetStage<TargetKind::Packed16> : TargetRow {
    // One channel: its 8 bits at `from` in the ARGB word, `drop` low bits
    // dropped, the rest moved to `to`.
    struct Field {
        Count right, left;
        Ints mask;
        SPAN_INLINE void Begin(int from, int drop, int to) {
            right = CountOf(from + drop);
            mask = Fill((1 << (8 - drop)) - 1);
            left = CountOf(to);
        }
        SPAN_INLINE Ints Of(Ints c) const { return ShiftLeft(ShiftRight(c, right) & mask, left); }
    };
    Field red, green, blue;
    SPAN_INLINE void Begin(const SpanSetup& s, int y) {
        TargetRow::Begin(s, y);
        red.Begin(16, s.redDrop, s.redShift);
        green.Begin(8, s.greenDrop, s.greenShift);
        blue.Begin(0, s.blueDrop, s.blueShift);
    }
    template <bool Fresh, bool Whole>
    SPAN_INLINE void Write(int x, Ints c, Ints pass) const {
        uint8_t* p = row + x * 2;
        const Ints packed = red.Of(c) | green.Of(c) | blue.Of(c);
        Store16(p, Whole ? packed : Select(pass, packed, Fresh ? clear : Load16(p)));
    }
    SPAN_INLINE void Clear(int x) const { Store16(row + x * 2, clear); }
};

template <>
struct TargetStage<TargetKind::Rgb24> : TargetRow {
    // Three-byte rows are filled at the clear: never fresh.
    template <bool Fresh, bool Whole>
    SPAN_INLINE void Write(int x, Ints c, Ints pass) const {
        static_assert(!Fresh);
        uint32_t colour[kLanes];
        int32_t mask[kLanes];
        Store32(colour, c);
        Store32(mask, pass);
        for (int i = 0; i < kLanes; ++i) {
            if (mask[i] == 0) continue;
            uint8_t* p = row + (x + i) * 3;
            p[0] = colour[i] & 0xFF;
            p[1] = (colour[i] >> 8) & 0xFF;
            p[2] = (colour[i] >> 16) & 0xFF;
        }
    }
};

// ---- The span ---------------------------------------------------------------------

// `Fresh`: the row is fresh outside pixels [drawnBegin, drawnEnd).
template <DepthKind D, bool LessEqual, bool DepthWrite, bool Fresh, ColourKind C, bool PowerOfTwo,
          TargetKind T>
void Groups(const SpanSetup& s, int y, int xs, int xe, int drawnBegin = 0, int drawnEnd = 0) {
    // Groups start on multiples of kLanes: rows are padded to 16 pixels, so
    // no group leaves its row.
    static_assert(16 % kLanes == 0);
    const int xg = xs & ~(kLanes - 1);
    DepthStage<D, LessEqual, DepthWrite, Fresh> depth;
    depth.Begin(s, y, xs, xe, xg);
    // The colour planes start from the same pixel at every width, so that
    // each pixel's float arithmetic, and so its rounding, is the same.
    static_assert(kPlaneOrigin % kLanes == 0 || kLanes % kPlaneOrigin == 0);
    const int xo = xs & ~(kPlaneOrigin - 1);
    ColourStage<C, PowerOfTwo> colour;
    colour.Begin(s, xo, y);
    TargetStage<T> target;
    target.Begin(s, y);

    Floats offset = LaneOffsets() + Fill(static_cast<float>(xg - xo));
    const Floats step = Fill(static_cast<float>(kLanes));
    // Sure: every covered pixel passes its depth test (every group has one).
    auto group = [&]<bool Edge, bool Sure, bool FreshGroup>(int x, Ints cover)
        __attribute__((always_inline)) {
        const Ints pass = depth.template Test<Edge, Sure, FreshGroup>(cover, x);
        if (Sure || Any(pass)) {
            target.template Write<FreshGroup, Sure && !Edge>(x, colour.Shade(offset), pass);
        } else if constexpr (Fresh) {  // never so for a three-byte target, which has no Clear
            if constexpr (FreshGroup) target.Clear(x);
        }
        offset = offset + step;
        depth.Next();
    };
    // The lanes of group x that lie in the span.
    const Ints lanes = LaneIndices(), beforeFirst = Fill(xs - 1), end = Fill(xe);
    auto cover = [&](int x) __attribute__((always_inline)) {
        const Ints lane = Fill(x) + lanes;
        return Greater(lane, beforeFirst) & Greater(end, lane);
    };

    // The span's groups that start in [from, to), in order: those that
    // cover every lane, and the partial ones at the span's ends.
    auto groups = [&]<bool Sure, bool FreshGroup>(int from, int to) __attribute__((always_inline)) {
        int x = from;
        const int lastWhole = xe - kLanes;
        if (x < to && x < xe && (x < xs || x > lastWhole)) {
            group.template operator()<true, Sure, FreshGroup>(x, cover(x));
            x += kLanes;
        }
        for (; x < to && x <= lastWhole; x += kLanes)
            group.template operator()<false, Sure, FreshGroup>(x, Ints{});
        if (x < to && x < xe) group.template operator()<true, Sure, FreshGroup>(x, cover(x));
    };
    constexpr int kEnd = 1 << 30;  // past any row
    if constexpr (Fresh) {
        // Fresh groups before and after the part drawn, which is tested
        // against what it holds. Its ends are multiples of 16, so no group
        // straddles them.
        const int lo = drawnBegin > xg ? drawnBegin : xg, hi = drawnEnd > lo ? drawnEnd : lo;
        auto around = [&]<bool Sure>() __attribute__((always_inline)) {
            groups.template operator()<Sure, true>(xg, lo);
            groups.template operator()<Sure && D == DepthKind::None, false>(lo, hi);
            groups.template operator()<Sure, true>(hi, kEnd);
        };
        if (depth.Sure()) return around.template operator()<true>();
        return around.template operator()<false>();
    }
    if constexpr (D == DepthKind::None) return groups.template operator()<true, false>(xg, kEnd);
    groups.template operator()<false, false>(xg, kEnd);
}

template <DepthKind D, bool LessEqual, ColourKind C, bool PowerOfTwo, TargetKind T>
void Span(const SpanSetup& s, int y, int xs, int xe, const DrawnPart* fresh) {
    if constexpr (T != TargetKind::Rgb24) {
        if (fresh != nullptr)
            return Groups<D, LessEqual, true, true, C, PowerOfTwo, T>(s, y, xs, xe, fresh->begin,
                                                                      fresh->end);
    }
    if (D == DepthKind::None || s.depthWrite)
        Groups<D, LessEqual, true, false, C, PowerOfTwo, T>(s, y, xs, xe);
    else
        Groups<D, LessEqual, false, false, C, PowerOfTwo, T>(s, y, xs, xe);
}

// ---- The choice, once per draw ----------------------------------------------------

// The span of this width for one target, depth and colour kind: all that one
// translation unit instantiates. Without a depth buffer the test is moot.
template <DepthKind D, TargetKind T, ColourKind C, bool PowerOfTwo>
SpanFunction SpanOf(bool lessEqual) {
    if constexpr (D == DepthKind::None)
        return &Span<D, true, C, PowerOfTwo, T>;
    else
        return lessEqual ? &Span<D, true, C, PowerOfTwo, T> : &Span<D, false, C, PowerOfTwo, T>;
}

#undef SPAN_INLINE
