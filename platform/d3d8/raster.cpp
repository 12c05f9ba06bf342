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

// The first pixel whose centre lies at or right of an edge, row by row.
// Top-left rule: a centre exactly on a left edge is in, on a right edge out;
// both come out as ceil(x), taken exactly as a quotient and remainder.
class EdgeStepper {
public:
    EdgeStepper(FixedPoint top, FixedPoint bottom, int row) {
        const int64_t dy = bottom.y - top.y, dx = bottom.x - top.x;
        denominator = kOne * dy;
        // x at the row, times `denominator`: top.x * dy + (row * one - top.y) * dx.
        const int64_t n = int64_t{top.x} * dy + (row * kOne - top.y) * dx + denominator - 1;
        pixel = FloorDiv(n, denominator);
        remainder = n - pixel * denominator;
        const int64_t step = kOne * dx;
        stepPixels = FloorDiv(step, denominator);
        stepRemainder = step - stepPixels * denominator;
    }
    int Pixel() const { return static_cast<int>(pixel); }
    void Next() {
        pixel += stepPixels;
        remainder += stepRemainder;
        if (remainder >= denominator) {
            ++pixel;
            remainder -= denominator;
        }
    }

private:
    int64_t denominator, pixel, remainder, stepPixels, stepRemainder;
};

// The first span into a row that a whole-row clear left pending writes the
// clear values with its own (a fresh row): the clear writes only what lies
// around it. With depth tested, the depth row must be pending too, and
// written; three-byte targets are filled at the clear.
void DrawSpan(SpanFunction span, const SpanSetup& setup, int y, int xl, int xr) {
    ColourSurface* colour = setup.colourSurface;
    DepthSurface* depth = setup.depthSurface;
    const bool fresh = colour != nullptr && colour->bytesPerPixel != 3 && colour->Pending(y) &&
                       (depth == nullptr || (setup.depthWrite && depth->Pending(y)));
    if (fresh) {
        colour->SettleRowAround(y, xl, xr);
        if (depth != nullptr) depth->SettleRowAround(y, xl, xr);
    } else {
        if (colour != nullptr) colour->Settle(y);
        if (depth != nullptr) depth->Settle(y);
    }
    span(setup, y, xl, xr, fresh);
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
    const struct {
        FixedPoint from, to;
        int begin, end;
    } halves[2] = {{v0, v1, top, middle}, {v1, v2, middle, bottom}};

    for (const auto& half : halves) {
        const int begin = std::max(half.begin, scissor.top),
                  end = std::min(half.end, scissor.bottom);
        if (begin >= end) continue;
        EdgeStepper longEdge(v0, v2, begin), shortEdge(half.from, half.to, begin);
        EdgeStepper& left = longEdgeLeft ? longEdge : shortEdge;
        EdgeStepper& right = longEdgeLeft ? shortEdge : longEdge;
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
