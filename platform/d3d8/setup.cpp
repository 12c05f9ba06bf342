// SPDX-License-Identifier: MIT
#include "platform/d3d8/setup.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d8/raster.h"
#include "platform/d3d8/raster_conventions.h"

namespace d3d8 {
namespace {

// Turns a polygon's screen vertices into triangles and the planes that the spans evaluate.
// DrawPolygon snaps every vertex to fixed point, culls by the sign of the whole area, then fans
// out from vertex 0; DrawTriangle solves the planes from the snapped positions, so they match the
// coverage that WalkTriangle derives from the same points. The planes go into the one SpanSetup in
// the draw state, overwritten by each triangle; those the state does not need keep their old
// contents.
constexpr double kOne = double(1 << kRaster.subpixelBits);
// Positions beyond this (pretransformed ones, which are not clipped) are dropped.
constexpr double kLimit = 3.0 * kRaster.guardBandPixels;

bool Snap(const ScreenVertex& v, FixedPoint* p) {
    const double x = (static_cast<double>(v.x) - kRaster.pixelCentre),
                 y = (static_cast<double>(v.y) - kRaster.pixelCentre);
    if (!(std::fabs(x) <= kLimit && std::fabs(y) <= kLimit)) return false;  // also NaN
    p->x = static_cast<int32_t>(std::lrint(x * kOne));
    p->y = static_cast<int32_t>(std::lrint(y * kOne));
    return true;
}

// Twice the signed area, positive when a, b, c run clockwise with y down: (0,0), (256,0), (0,256)
// gives 65536.
int64_t Cross(FixedPoint a, FixedPoint b, FixedPoint c) {
    return int64_t{b.x - a.x} * (c.y - a.y) - int64_t{c.x - a.x} * (b.y - a.y);
}

// Screen-linear planes through three points (in pixels, from snapped positions).
struct PlaneSolver {
    double x0, y0, e1x, e1y, e2x, e2y, inverseArea;
    PlaneSolver(const FixedPoint p[3]) {
        x0 = p[0].x / kOne;
        y0 = p[0].y / kOne;
        e1x = (p[1].x - p[0].x) / kOne;
        e1y = (p[1].y - p[0].y) / kOne;
        e2x = (p[2].x - p[0].x) / kOne;
        e2y = (p[2].y - p[0].y) / kOne;
        // The three points must not lie on one line, or this divides by zero; DrawPolygon skips
        // such triangles first.
        inverseArea = 1.0 / (e1x * e2y - e2x * e1y);
    }
    Plane Solve(double f0, double f1, double f2) const {
        const double d1 = f1 - f0, d2 = f2 - f0;
        Plane plane;
        // Cramer's rule on the two edges. Points (0,0), (2,0), (0,4) with values 10, 14, 12 give
        // dx = 4 * 4 / 8 = 2 and dy = 2 * 2 / 8 = 0.5.
        plane.dx = (d1 * e2y - d2 * e1y) * inverseArea;
        plane.dy = (d2 * e1x - d1 * e2x) * inverseArea;
        plane.c = f0 - plane.dx * x0 - plane.dy * y0;
        return plane;
    }
};

void DrawTriangle(const ScreenVertex* v[3], const FixedPoint p[3], DrawState& state) {
    SpanSetup& s = state.setup;
    const PlaneSolver solver(p);
    const double rhw[3] = {v[0]->rhw, v[1]->rhw, v[2]->rhw};
    s.rhw = solver.Solve(rhw[0], rhw[1], rhw[2]);
    if (state.needsTexture) {
        // Shift the coordinates by whole repeats so that they are not negative
        // across the triangle, and keep them small: the sampler then wraps
        // by truncation.
        const double shiftU = -std::floor(std::min({v[0]->a.u, v[1]->a.u, v[2]->a.u}));
        const double shiftV = -std::floor(std::min({v[0]->a.v, v[1]->a.v, v[2]->a.v}));
        const double w = s.texWidth, h = s.texHeight;
        // u/w is linear on screen where u is not, so the span divides by the interpolated 1/w to
        // get u back.
        auto u = [&](int i) { return (v[i]->a.u + shiftU) * w * rhw[i]; };
        auto t = [&](int i) { return (v[i]->a.v + shiftV) * h * rhw[i]; };
        s.u = solver.Solve(u(0), u(1), u(2));
        s.v = solver.Solve(t(0), t(1), t(2));
    }
    if (state.needsDiffuse) {
        s.red = solver.Solve(v[0]->a.red * rhw[0], v[1]->a.red * rhw[1], v[2]->a.red * rhw[2]);
        s.green =
            solver.Solve(v[0]->a.green * rhw[0], v[1]->a.green * rhw[1], v[2]->a.green * rhw[2]);
        s.blue = solver.Solve(v[0]->a.blue * rhw[0], v[1]->a.blue * rhw[1], v[2]->a.blue * rhw[2]);
    }
    if (state.depthScale > 0) {
        auto depth = [&](int i) {
            // The half added at all three vertices carries through the plane, so truncating later
            // rounds to the nearest depth step.
            return std::clamp(static_cast<double>(v[i]->z), 0.0, 1.0) * state.depthScale + 0.5;
        };
        s.depthValue = solver.Solve(depth(0), depth(1), depth(2));
        s.depthMax = state.depthScale + 0.5;
    }
    WalkTriangle(p, state.scissor, state.span, s);
}

}  // namespace

ScreenVertex ToScreen(const ClipVertex& v, const D3DVIEWPORT8& viewport) {
    const float rhw = 1.0f / v.w;
    ScreenVertex s;
    s.x = viewport.X + (1.0f + v.x * rhw) * (viewport.Width * 0.5f);
    // Clip y points up and screen y down, hence the minus: y/w = 1 lands on viewport.Y, the top.
    s.y = viewport.Y + (1.0f - v.y * rhw) * (viewport.Height * 0.5f);
    s.z = viewport.MinZ + v.z * rhw * (viewport.MaxZ - viewport.MinZ);
    s.rhw = rhw;
    s.a = v.a;
    return s;
}

void DrawPolygon(const ScreenVertex* vertices, int count, DrawState& state) {
    FixedPoint fixed[16];
    // The bound matches the size of fixed.
    if (count < 3 || count > 16) return;
    for (int i = 0; i < count; ++i) {
        // One vertex out of range or not finite drops the whole polygon, before anything is drawn.
        if (!Snap(vertices[i], &fixed[i])) return;
        if (!std::isfinite(vertices[i].z) || !std::isfinite(vertices[i].rhw)) return;
    }

    // Winding on screen, y down: a positive area runs clockwise.
    int64_t area = 0;
    for (int i = 1; i + 1 < count; ++i) area += Cross(fixed[0], fixed[i], fixed[i + 1]);
    if (area == 0) return;
    if (state.cull == D3DCULL_CCW && area < 0) return;
    if (state.cull == D3DCULL_CW && area > 0) return;

    for (int i = 1; i + 1 < count; ++i) {
        const int64_t part = Cross(fixed[0], fixed[i], fixed[i + 1]);
        // Slivers that snapping turned over are left out with the empty ones.
        if (part == 0 || (part > 0) != (area > 0)) continue;
        const ScreenVertex* v[3] = {&vertices[0], &vertices[i], &vertices[i + 1]};
        const FixedPoint p[3] = {fixed[0], fixed[i], fixed[i + 1]};
        DrawTriangle(v, p, state);
    }
}

}  // namespace d3d8
