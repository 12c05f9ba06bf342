// SPDX-License-Identifier: MIT
#include "platform/d3d8/raster.h"

#include <algorithm>
#include <utility>

#include "platform/d3d8/raster_conventions.h"

namespace d3d8 {
namespace {

static_assert(kRaster.fillRule == FillRule::TopLeft);
constexpr int64_t kOne = int64_t{1} << kRaster.subpixelBits;  // one pixel

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// First row whose centre lies at or below y: ceil(y / one).
int FirstRowAtOrBelow(int32_t y) { return static_cast<int>(FloorDiv(y + kOne - 1, kOne)); }

// An edge from its top to its bottom end, dy > 0.
struct Edge {
    FixedPoint top, bottom;
    int64_t dx() const { return int64_t{bottom.x} - top.x; }
    int64_t dy() const { return int64_t{bottom.y} - top.y; }
    // x at the row's centre line, times kOne * dy, rounded up by the
    // divisor less one: the numerator of the first pixel at or right of it.
    int64_t Numerator(int row) const {
        return int64_t{top.x} * dy() + (row * kOne - top.y) * dx() + kOne * dy() - 1;
    }
    // The first pixel whose centre lies at or right of the edge in a row.
    // Top-left rule: a centre exactly on a left edge is in, on a right edge
    // out; both come out as ceil(x), taken exactly as a quotient.
    int64_t PixelAt(int row) const { return FloorDiv(Numerator(row), kOne * dy()); }
};

// The same pixel row by row, stepped with a quotient and remainder.
class EdgeStepper {
public:
    EdgeStepper(const Edge& edge, int row) {
        denominator_ = kOne * edge.dy();
        const int64_t n = edge.Numerator(row);
        pixel_ = FloorDiv(n, denominator_);
        remainder_ = n - pixel_ * denominator_;
        const int64_t step = kOne * edge.dx();
        stepPixels_ = FloorDiv(step, denominator_);
        stepRemainder_ = step - stepPixels_ * denominator_;
    }
    int Pixel() const { return static_cast<int>(pixel_); }
    void Next() {
        pixel_ += stepPixels_;
        remainder_ += stepRemainder_;
        if (remainder_ >= denominator_) {
            ++pixel_;
            remainder_ -= denominator_;
        }
    }

private:
    int64_t denominator_, pixel_, remainder_, stepPixels_, stepRemainder_;
};

// Narrows rows [*begin, *end) to those where `inside` holds, for a
// condition that changes at most once down the rows, in the direction
// given: true then false (`fromTop`), or false then true. A binary search
// over the exact pixel, so no row with a span is ever skipped.
template <typename Inside>
void Narrow(int* begin, int* end, bool fromTop, Inside inside) {
    if (*begin >= *end) return;
    if (fromTop ? inside(*end - 1) : inside(*begin)) return;  // every row
    int lo = *begin, hi = *end;  // the first row where the condition has changed
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (inside(mid) != fromTop)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (fromTop)
        *end = lo;
    else
        *begin = lo;
}

// Rows of a half where the left edge lies left of the scissor's right side
// and the right edge right of its left side. The rest hold no pixel: a
// triangle reaching far beyond the viewport (it is clipped only outside the
// guard band) would otherwise be walked down all its rows there.
void RowsInScissor(const Edge& left, const Edge& right, const PixelRect& scissor, int* begin,
                   int* end) {
    // An edge's pixel moves one way down the rows: right when dx >= 0.
    Narrow(begin, end, left.dx() >= 0, [&](int y) { return left.PixelAt(y) < scissor.right; });
    Narrow(begin, end, right.dx() <= 0, [&](int y) { return right.PixelAt(y) > scissor.left; });
}

// A span into a row that a whole-row clear left pending (a fresh row)
// writes the clear values with its own where the row holds nothing drawn
// yet: the clear writes only the pixels between it and what was drawn
// before. With depth tested, the depth row must be pending too, with the
// same part drawn, and written; three-byte targets are filled at the clear.
void DrawSpan(SpanFunction span, const SpanSetup& setup, int y, int xl, int xr) {
    ColourSurface* colour = setup.colourSurface;
    DepthSurface* depth = setup.depthSurface;
    const bool fresh = colour != nullptr && colour->pixelBytes != 3 && colour->Pending(y) &&
                       (depth == nullptr || (setup.depthWrite && depth->Pending(y) &&
                                             depth->Drawn(y) == colour->Drawn(y)));
    if (fresh) {
        const DrawnPart drawn = colour->DrawInto(y, xl, xr);
        if (depth != nullptr) depth->DrawInto(y, xl, xr);
        span(setup, y, xl, xr, &drawn);
        return;
    }
    if (colour != nullptr) colour->FillIfPending(y);
    if (depth != nullptr) depth->FillIfPending(y);
    span(setup, y, xl, xr, nullptr);
}

}  // namespace

void WalkTriangle(const FixedPoint vertices[3], const PixelRect& scissor, SpanFunction span,
                  const SpanSetup& setup) {
    FixedPoint v0 = vertices[0], v1 = vertices[1], v2 = vertices[2];
    if (v1.y < v0.y) std::swap(v0, v1);
    if (v2.y < v1.y) std::swap(v1, v2);
    if (v1.y < v0.y) std::swap(v0, v1);
    const int64_t cross =
        int64_t{v1.x - v0.x} * (v2.y - v0.y) - int64_t{v2.x - v0.x} * (v1.y - v0.y);
    if (cross == 0) return;
    const bool longEdgeLeft = cross > 0;  // the middle vertex lies right of the long edge

    const int top = FirstRowAtOrBelow(v0.y), middle = FirstRowAtOrBelow(v1.y),
              bottom = FirstRowAtOrBelow(v2.y);
    const Edge longEdge{v0, v2};
    const struct {
        Edge shortEdge;
        int begin, end;
    } halves[2] = {{{v0, v1}, top, middle}, {{v1, v2}, middle, bottom}};

    for (const auto& half : halves) {
        int begin = std::max(half.begin, scissor.top), end = std::min(half.end, scissor.bottom);
        const Edge& leftEdge = longEdgeLeft ? longEdge : half.shortEdge;
        const Edge& rightEdge = longEdgeLeft ? half.shortEdge : longEdge;
        RowsInScissor(leftEdge, rightEdge, scissor, &begin, &end);
        if (begin >= end) continue;
        EdgeStepper left(leftEdge, begin), right(rightEdge, begin);
        for (int y = begin; y < end; ++y) {
            const int xl = std::max(left.Pixel(), scissor.left);
            const int xr = std::min(right.Pixel(), scissor.right);
            if (xl < xr) DrawSpan(span, setup, y, xl, xr);
            left.Next();
            right.Next();
        }
    }
}

}  // namespace d3d8
