// SPDX-License-Identifier: MIT
#include "platform/d3d8/clip.h"

#include "platform/d3d8/raster_conventions.h"

namespace d3d8 {
namespace {

// Marks each vertex with the planes it lies outside, then uses the marks of a triangle's three
// vertices to drop it, pass it through or cut it. ClipTriangle expects the codes that ClipCodes
// gave for the same volume, and runs ClipAgainst once for each plane that some vertex is outside.
// The six planes that cut are consecutive bits from 1 to 32, which its loop walks by shifting; the
// view bits only help to reject.
enum : uint32_t {
    kNear = 1,
    kFar = 2,
    kGuardLeft = 4,
    kGuardRight = 8,
    kGuardBottom = 16,
    kGuardTop = 32,
    kClipPlanes = 63,
    kViewLeft = 64,
    kViewRight = 128,
    kViewBottom = 256,
    kViewTop = 512,
    kInvalid = 1u << 31,
};

// Signed distance to a plane; inside where it is not negative.
float Distance(uint32_t plane, const ClipVertex& v, const ClipVolume& volume) {
    switch (plane) {
        case kNear: return v.z - kRaster.minClipZ * v.w;
        case kFar: return v.w - v.z;
        case kGuardLeft: return v.x + volume.guardX * v.w;
        case kGuardRight: return volume.guardX * v.w - v.x;
        case kGuardBottom: return v.y + volume.guardY * v.w;
        // Only kGuardTop comes here, since ClipTriangle passes one plane of the six at a time.
        default: return volume.guardY * v.w - v.y;
    }
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

ClipVertex Between(const ClipVertex& in, const ClipVertex& out, float t) {
    return {Lerp(in.x, out.x, t),
            Lerp(in.y, out.y, t),
            Lerp(in.z, out.z, t),
            Lerp(in.w, out.w, t),
            {Lerp(in.a.red, out.a.red, t), Lerp(in.a.green, out.a.green, t),
             Lerp(in.a.blue, out.a.blue, t), Lerp(in.a.u, out.a.u, t), Lerp(in.a.v, out.a.v, t)}};
}

// One Sutherland-Hodgman pass. The crossing point is always computed from
// the inside vertex towards the outside one, so that two triangles sharing
// an edge get the very same point.
int ClipAgainst(uint32_t plane, const ClipVertex* in, int n, ClipVertex* out,
                const ClipVolume& volume) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        const float dp = Distance(plane, p, volume), dq = Distance(plane, q, volume);
        const bool pIn = dp >= 0, qIn = dq >= 0;
        if (pIn) out[count++] = p;
        if (pIn != qIn) {
            // The distances have opposite signs, so the divisor is never zero: 3 inside and -1
            // outside give t = 3 / 4 of the way out.
            out[count++] = pIn ? Between(p, q, dp / (dp - dq)) : Between(q, p, dq / (dq - dp));
        }
    }
    return count;
}

}  // namespace

uint32_t ClipCodes(const ClipVertex& v, const ClipVolume& volume) {
    uint32_t code = 0;
    if (v.z < kRaster.minClipZ * v.w) code |= kNear;
    if (v.z > v.w) code |= kFar;
    if (v.x < -volume.guardX * v.w) code |= kGuardLeft;
    if (v.x > volume.guardX * v.w) code |= kGuardRight;
    if (v.y < -volume.guardY * v.w) code |= kGuardBottom;
    if (v.y > volume.guardY * v.w) code |= kGuardTop;
    // Behind the eye both sides can be marked at once: x = 0 with w = -1 is less than 1 and
    // greater than -1.
    if (v.x < -v.w) code |= kViewLeft;
    if (v.x > v.w) code |= kViewRight;
    if (v.y < -v.w) code |= kViewBottom;
    if (v.y > v.w) code |= kViewTop;
    // A position that is not a number lies outside everything.
    if (!(v.x == v.x && v.y == v.y && v.z == v.z && v.w == v.w)) code |= kInvalid;
    return code;
}

int ClipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, uint32_t codeA,
                 uint32_t codeB, uint32_t codeC, const ClipVolume& volume,
                 ClipVertex out[kMaxClippedVertices]) {
    if ((codeA & codeB & codeC) != 0) return 0;  // wholly outside one plane
    if (((codeA | codeB | codeC) & kInvalid) != 0) return 0;
    out[0] = a;
    out[1] = b;
    out[2] = c;
    const uint32_t planes = (codeA | codeB | codeC) & kClipPlanes;
    // A triangle that only crosses the viewport's own edges stays whole and is left to the
    // scissor.
    if (planes == 0) return 3;
    ClipVertex scratch[kMaxClippedVertices];
    ClipVertex* from = out;
    ClipVertex* to = scratch;
    int n = 3;
    // Each pass reads one array and writes the other, as a pass cannot work in place.
    for (uint32_t plane = 1; plane <= kGuardTop && n > 0; plane <<= 1) {
        if ((planes & plane) == 0) continue;
        n = ClipAgainst(plane, from, n, to, volume);
        ClipVertex* t = from;
        from = to;
        to = t;
    }
    // After an odd number of passes the result lies in scratch and has to be copied back.
    if (from != out)
        for (int i = 0; i < n; ++i) out[i] = from[i];
    return n < 3 ? 0 : n;
}

}  // namespace d3d8
