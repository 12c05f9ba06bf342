// SPDX-License-Identifier: MIT
// The software device's pixels: coverage (top-left rule, centres on
// integers), culling, clipping, depth, texturing, colour operations and the
// packing of every back-buffer format, compared exactly on small targets.
#include <d3dx8.h>

#include <cmath>
#include <functional>
#include <set>

#include "device_fixture.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/span.h"
#include "scene/textured_box.h"

using namespace device_test;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

std::set<int> Covered(const std::vector<uint32_t>& frame, uint32_t colour) {
    std::set<int> pixels;
    for (size_t i = 0; i < frame.size(); ++i)
        if (frame[i] == colour) pixels.insert(static_cast<int>(i));
    return pixels;
}

// Every pixel test runs on each span width the processor has.
class EverySpanWidth : public DeviceTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (GetParam() > d3d8::SpanLanesAvailable())
            GTEST_SKIP() << "no " << GetParam() << "-wide spans on this processor";
        d3d8::LimitSpanLanes(GetParam());
        DeviceTest::SetUp();
    }
    void TearDown() override {
        DeviceTest::TearDown();
        d3d8::LimitSpanLanes(16);
    }
};

std::string WidthName(const ::testing::TestParamInfo<int>& info) {
    return info.param == 4 ? "FourWide" : info.param == 8 ? "EightWide" : "SixteenWide";
}

class RasterTest : public EverySpanWidth {
protected:
    std::set<int> CoverageOf(const std::vector<ScreenVertex>& triangles) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        EXPECT_EQ(DrawScreen(triangles), D3D_OK);
        return Covered(Frame(), kWhite);
    }
};

TEST_P(RasterTest, TopLeftRuleWithCentresOnIntegers) {
    Open(8, 8);
    const struct {
        const char* name;
        std::vector<ScreenVertex> triangles;
        size_t pixels;
    } cases[] = {
        {"square as two triangles", {V(0, 0), V(5, 0), V(5, 5), V(0, 5), V(0, 0), V(5, 5)}, 25},
        {"upper right half", {V(0, 0), V(5, 0), V(5, 5)}, 15},
        {"lower left half", {V(0, 5), V(0, 0), V(5, 5)}, 10},
        {"square shifted by half a pixel",
         {V(0.5f, 0.5f), V(5.5f, 0.5f), V(5.5f, 5.5f), V(0.5f, 5.5f), V(0.5f, 0.5f), V(5.5f, 5.5f)},
         25},
        {"thinner than a pixel between centres", {V(1.2f, 0), V(1.8f, 0), V(1.8f, 6)}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CoverageOf(c.triangles).size(), c.pixels) << c.name;

    // The square's pixels are exactly (0..4, 0..4): left and top edges in.
    const std::set<int> square = CoverageOf({V(0, 0), V(5, 0), V(5, 5), V(0, 5), V(0, 0), V(5, 5)});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(square.count(y * 8 + x), (x < 5 && y < 5) ? 1u : 0u);
}

TEST_P(RasterTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    Open(16, 16);
    // Convex quads split along either diagonal: the halves never overlap and
    // both splits cover the same pixels. The shared edges run horizontally,
    // vertically and diagonally, through and beside pixel centres.
    const struct {
        const char* name;
        float x[4], y[4];
    } quads[] = {
        {"horizontal and steep", {1.0f, 13.3f, 3.0f, 0.6f}, {0.5f, 4.0f, 14.7f, 4.0f}},
        {"vertical and shallow", {6.0f, 15.6f, 6.0f, 0.4f}, {0.3f, 5.1f, 13.2f, 5.9f}},
        {"diagonals through centres", {0.0f, 12.0f, 15.0f, 2.0f}, {0.0f, 1.0f, 15.0f, 12.0f}},
        {"slivers", {0.25f, 15.8f, 15.9f, 0.1f}, {7.9f, 7.2f, 8.6f, 8.1f}},
    };
    for (const auto& q : quads) {
        auto v = [&](int i) { return V(q.x[i], q.y[i]); };
        const std::set<int> a = CoverageOf({v(0), v(1), v(2)}), b = CoverageOf({v(0), v(2), v(3)});
        const std::set<int> c = CoverageOf({v(0), v(1), v(3)}), d = CoverageOf({v(1), v(2), v(3)});
        for (int p : a) EXPECT_EQ(b.count(p), 0u) << q.name << " pixel " << p;
        for (int p : c) EXPECT_EQ(d.count(p), 0u) << q.name << " pixel " << p;
        std::set<int> ab = a, cd = c;
        ab.insert(b.begin(), b.end());
        cd.insert(d.begin(), d.end());
        EXPECT_EQ(ab, cd) << q.name;
        EXPECT_EQ(ab, CoverageOf({v(0), v(1), v(2), v(0), v(2), v(3)})) << q.name;
        EXPECT_GT(ab.size(), 10u) << q.name;
    }
}

// Rows where a triangle lies wholly beside the target are not walked: the
// pixels inside must be those it covers when the whole of it is on screen.
// Each triangle is drawn into a 16 x 16 target, and shifted by whole pixels
// into a 640 x 640 target that holds it all, whose middle is then cut out.
TEST_P(RasterTest, TrianglesReachingFarBeyondTheTargetCoverTheSamePixelsInside) {
    const struct {
        const char* name;
        float x[3], y[3];
    } cases[] = {
        // Beside the target in some of its rows, inside in others, each
        // edge moving either way.
        {"left of it above, inside below", {-300.0f, -40.0f, 12.6f}, {-2.5f, 3.3f, 14.9f}},
        {"inside above, right of it below", {5.0f, 300.0f, 40.0f}, {0.5f, 2.0f, 15.5f}},
        {"right of it above, inside below", {30.0f, 300.0f, -2.0f}, {0.5f, 8.0f, 15.5f}},
        {"inside above, left of it below", {-300.0f, 10.0f, -30.0f}, {1.0f, 1.5f, 14.0f}},
        {"a thin wedge: left of it, across, right of it",
         {-60.0f, 70.0f, 70.0f},
         {1.3f, 14.2f, 15.6f}},
        {"a sliver with rows of no pixel", {-280.0f, 290.0f, 290.0f}, {-2.7f, 18.6f, 18.3f}},
        {"wholly beside the target", {20.0f, 280.0f, 60.0f}, {-250.0f, 8.0f, 270.0f}},
    };
    constexpr int kSmall = 16, kLarge = 640, kShift = 312;
    for (const auto& c : cases) {
        auto triangle = [&](float shift) {
            std::vector<ScreenVertex> v;
            for (int i = 0; i < 3; ++i) v.push_back(V(c.x[i] + shift, c.y[i] + shift));
            return v;
        };
        Open(kLarge, kLarge);
        const std::set<int> whole = CoverageOf(triangle(static_cast<float>(kShift)));
        ASSERT_EQ(device->Release(), 0u);
        device = nullptr;
        std::set<int> inside;
        for (int p : whole) {
            const int x = p % kLarge - kShift, y = p / kLarge - kShift;
            if (x >= 0 && x < kSmall && y >= 0 && y < kSmall) inside.insert(y * kSmall + x);
        }
        Open(kSmall, kSmall);
        EXPECT_EQ(CoverageOf(triangle(0.0f)), inside) << c.name;
        ASSERT_EQ(device->Release(), 0u);
        device = nullptr;
    }
}

TEST_P(RasterTest, VerticesThatAreNotNumbersDrawNothing) {
    Open(8, 8);
    const float nan = std::nanf(""), inf = INFINITY;
    const struct {
        const char* name;
        std::vector<ScreenVertex> triangle;
    } cases[] = {
        {"x not a number", {V(nan, 0), V(8, 0), V(0, 8)}},
        {"infinite y", {V(0, inf), V(8, 0), V(0, 8)}},
        {"depth not a number", {V(0, 0, ~0u, nan), V(8, 0), V(0, 8)}},
        {"infinite 1/w", {V(0, 0, ~0u, 0.5f, 0, 0, inf), V(8, 0), V(0, 8)}},
        {"far beyond any target", {V(-3e9f, 0), V(3e9f, 0), V(0, 8)}},
    };
    for (const auto& c : cases) EXPECT_TRUE(CoverageOf(c.triangle).empty()) << c.name;
    // Transformed: a position that is not a number takes its triangle with it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    EXPECT_EQ(Draw(
                  std::vector<WorldVertex>{
                      {nan, 0, 0.5f, ~0u, 0, 0}, {1, 0, 0.5f, ~0u, 0, 0}, {0, 1, 0.5f, ~0u, 0, 0}},
                  kWorldVertexFormat),
              D3D_OK);
    EXPECT_EQ(Count(Frame(), kWhite), 0);
}

TEST_P(RasterTest, CullingFollowsTheWindingOnScreen) {
    Open(8, 8);
    // y grows downwards: (0,0) (6,0) (0,6) runs clockwise on screen.
    const std::vector<ScreenVertex> clockwise = {V(0, 0), V(6, 0), V(0, 6)};
    const std::vector<ScreenVertex> counterClockwise = {V(0, 0), V(0, 6), V(6, 0)};
    const struct {
        DWORD mode;
        bool clockwiseDrawn, counterClockwiseDrawn;
    } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
    for (const auto& c : cases) {
        device->SetRenderState(D3DRS_CULLMODE, c.mode);
        EXPECT_EQ(CoverageOf(clockwise).empty(), !c.clockwiseDrawn) << "mode " << c.mode;
        EXPECT_EQ(CoverageOf(counterClockwise).empty(), !c.counterClockwiseDrawn)
            << "mode " << c.mode;
    }
}

TEST_P(RasterTest, DepthTestKeepsTheNearerWhateverTheOrder) {
    Open(8, 8);
    const std::vector<ScreenVertex> nearRed = {
        V(0, 0, 0xFFFF0000, 0.25f), V(8, 0, 0xFFFF0000, 0.25f), V(0, 8, 0xFFFF0000, 0.25f)};
    const std::vector<ScreenVertex> farGreen = {
        V(0, 0, 0xFF00FF00, 0.75f), V(8, 0, 0xFF00FF00, 0.75f), V(8, 8, 0xFF00FF00, 0.75f)};
    for (bool nearFirst : {true, false}) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        DrawScreen(nearFirst ? nearRed : farGreen);
        DrawScreen(nearFirst ? farGreen : nearRed);
        const std::vector<uint32_t> frame = Frame();
        EXPECT_EQ(Pixel(frame, 1, 0), 0xFF0000u) << "shared pixel, near first " << nearFirst;
        EXPECT_EQ(Pixel(frame, 6, 4), 0x00FF00u) << "green only";
    }
}

// The first span into a freshly cleared row writes the clear with it: what
// the row held before the clear (here the last frame's) never shows, in the
// span's own groups, around it, or where the depth test fails throughout.
TEST_P(RasterTest, ClearedRowsShowNothingOfTheLastFrame) {
    const D3DFORMAT formats[][2] = {{D3DFMT_X8R8G8B8, D3DFMT_D24X8}, {D3DFMT_R5G6B5, D3DFMT_D16}};
    auto quad = [](float x0, float x1, DWORD colour, float z) {
        return std::vector<ScreenVertex>{V(x0, 0, colour, z), V(x1, 0, colour, z),
                                         V(x1, 4, colour, z), V(x0, 0, colour, z),
                                         V(x1, 4, colour, z), V(x0, 4, colour, z)};
    };
    for (const auto& f : formats) {
        Open(40, 4, f[0], f[1]);
        // The last frame: red everywhere, near.
        DrawScreen(quad(0, 40, 0xFFFF0000, 0.2f));
        Frame();
        // A band of yellow from x = 5 to 35, then white behind it over the whole row.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 0.6f, 0);
        DrawScreen(quad(5, 35, 0xFFFFFF00, 0.5f));
        DrawScreen(quad(0, 40, 0xFFFFFFFF, 0.55f));
        std::vector<uint32_t> frame = Frame();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(Pixel(frame, x, y), x >= 5 && x < 35 ? 0xFFFF00u : kWhite)
                    << f[0] << " at " << x << "," << y;
        // The band behind the cleared depth: the clear colour alone.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 0.3f, 0);
        DrawScreen(quad(5, 35, 0xFFFFFF00, 0.5f));
        frame = Frame();
        EXPECT_EQ(Count(frame, 0x0000FF), 160) << f[0];
        device->Release();
        device = nullptr;
    }
}

// Spans into cleared rows draw around what spans drew there before, and the
// clear fills only what no span covers: the frame equals the one drawn into
// rows filled before the first span (as a clear of one more pixel fills
// them). The bands lie apart, beside each other, and across what is drawn on
// both sides with depths that cross it; the last one, behind every band,
// shows where the clear's depth is left.
TEST_P(RasterTest, SpansIntoClearedRowsDrawAsIntoFilledRows) {
    const D3DFORMAT formats[][2] = {{D3DFMT_X8R8G8B8, D3DFMT_D24X8}, {D3DFMT_R5G6B5, D3DFMT_D16}};
    const struct {
        float x0, x1;
        DWORD colour;
        float zLeft, zRight;
    } bands[] = {
        {37.0f, 45.5f, 0xFFFF0000, 0.5f, 0.5f},   // mid-row, ends within groups
        {70.3f, 81.0f, 0xFF00FF00, 0.4f, 0.6f},   // right of it, apart
        {3.0f, 9.0f, 0xFF0000FF, 0.3f, 0.3f},     // left of both
        {20.0f, 60.0f, 0xFFFFFF00, 0.7f, 0.2f},   // across the first, nearer at one end
        {46.0f, 72.0f, 0xFF00FFFF, 0.1f, 0.1f},   // from the gap into the second
        {90.0f, 100.0f, 0xFFFF0000, 0.5f, 0.5f},  // to the row's end
        {0.0f, 100.0f, 0xFFFFFFFF, 0.75f, 0.75f},
    };
    auto band = [](float x0, float x1, DWORD colour, float zLeft, float zRight) {
        return std::vector<ScreenVertex>{V(x0, 0, colour, zLeft),  V(x1, 0, colour, zRight),
                                         V(x1, 4, colour, zRight), V(x0, 0, colour, zLeft),
                                         V(x1, 4, colour, zRight), V(x0, 4, colour, zLeft)};
    };
    for (const auto& f : formats) {
        std::vector<uint32_t> frames[2];
        for (const bool filledFirst : {false, true}) {
            Open(100, 4, f[0], f[1]);
            // The last frame, near everywhere: none of it may show.
            DrawScreen(band(0, 100, 0xFFFF00FF, 0.05f, 0.05f));
            Frame();
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.8f, 0);
            if (filledFirst) {
                const D3DRECT pixel = {0, 0, 1, 1};
                device->Clear(1, &pixel, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 0.8f, 0);
            }
            for (const auto& b : bands) DrawScreen(band(b.x0, b.x1, b.colour, b.zLeft, b.zRight));
            frames[filledFirst] = Frame();
            device->Release();
            device = nullptr;
        }
        EXPECT_EQ(frames[0], frames[1]) << f[0];
        EXPECT_EQ(Count(frames[0], 0xFF00FF), 0) << f[0];
        EXPECT_EQ(Count(frames[0], 0), 0) << f[0] << ": the last band covers every pixel";
        EXPECT_GT(Count(frames[0], kWhite), 4 * 20) << f[0] << ": the gaps";
    }
}

TEST_P(RasterTest, IntersectingTrianglesMeetWhereTheirDepthsCross) {
    Open(16, 2);
    // Red's depth rises x / 16, green's falls 0.45 - 0.6 x / 16: they cross at x = 4.5.
    auto band = [](DWORD colour, float zLeft, float zRight) {
        return std::vector<ScreenVertex>{V(0, 0, colour, zLeft),   V(16, 0, colour, zRight),
                                         V(16, 2, colour, zRight), V(0, 0, colour, zLeft),
                                         V(16, 2, colour, zRight), V(0, 2, colour, zLeft)};
    };
    DrawScreen(band(0xFFFF0000, 0.0f, 1.0f));
    DrawScreen(band(0xFF00FF00, 0.45f, -0.15f));
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(Pixel(frame, x, y), x <= 4 ? 0xFF0000u : 0x00FF00u) << x << "," << y;
}

TEST_P(RasterTest, DepthFunctionsAndWriteMask) {
    Open(4, 4);
    auto full = [](DWORD colour, float z) {
        return std::vector<ScreenVertex>{V(0, 0, colour, z), V(4, 0, colour, z),
                                         V(0, 4, colour, z), V(4, 0, colour, z),
                                         V(4, 4, colour, z), V(0, 4, colour, z)};
    };
    // Red at depth 0.5 first, then green at `z` with the function and mask.
    const struct {
        const char* name;
        DWORD func, write;
        float z;
        uint32_t colour;
        float storedDepth;
    } cases[] = {
        {"less-equal passes equal depth", D3DCMP_LESSEQUAL, TRUE, 0.5f, 0x00FF00, 0.5f},
        {"less-equal fails farther", D3DCMP_LESSEQUAL, TRUE, 0.7f, 0xFF0000, 0.5f},
        {"less fails equal depth", D3DCMP_LESS, TRUE, 0.5f, 0xFF0000, 0.5f},
        {"less passes nearer", D3DCMP_LESS, TRUE, 0.25f, 0x00FF00, 0.25f},
        {"greater passes farther", D3DCMP_GREATER, TRUE, 0.75f, 0x00FF00, 0.75f},
        {"greater-equal", D3DCMP_GREATEREQUAL, TRUE, 0.5f, 0x00FF00, 0.5f},
        {"equal fails unequal", D3DCMP_EQUAL, TRUE, 0.25f, 0xFF0000, 0.5f},
        {"not equal", D3DCMP_NOTEQUAL, TRUE, 0.25f, 0x00FF00, 0.25f},
        {"never", D3DCMP_NEVER, TRUE, 0.25f, 0xFF0000, 0.5f},
        {"always", D3DCMP_ALWAYS, TRUE, 0.75f, 0x00FF00, 0.75f},
        {"always, depth not written", D3DCMP_ALWAYS, FALSE, 0.75f, 0x00FF00, 0.5f},
    };
    for (const auto& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
        DrawScreen(full(0xFFFF0000, 0.5f));
        device->SetRenderState(D3DRS_ZFUNC, c.func);
        device->SetRenderState(D3DRS_ZWRITEENABLE, c.write);
        DrawScreen(full(0xFF00FF00, c.z));
        EXPECT_EQ(Pixel(Frame(), 2, 2), c.colour) << c.name;
        // What the depth buffer holds: blue passes an EQUAL test only there.
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_EQUAL);
        DrawScreen(full(0xFF0000FF, c.storedDepth));
        EXPECT_EQ(Pixel(Frame(), 2, 2), 0x0000FFu) << c.name;
    }
}

// The first spans into cleared rows test each pixel against the clear
// depth, also where a span's depths cross it: a function that passes both of
// the span's ends (not-equal, here) must still fail the pixels between.
TEST_P(RasterTest, FreshRowsTestEveryPixelAgainstTheClearDepth) {
    Open(64, 2, D3DFMT_X8R8G8B8, D3DFMT_D16);
    auto drawn = [&](DWORD func, float zLeft, float zRight) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
        device->SetRenderState(D3DRS_ZFUNC, func);
        DrawScreen({V(0, 0, ~0u, zLeft), V(64, 0, ~0u, zRight), V(64, 2, ~0u, zRight),
                    V(0, 0, ~0u, zLeft), V(64, 2, ~0u, zRight), V(0, 2, ~0u, zLeft)});
        return Covered(Frame(), kWhite);
    };
    std::set<int> all, none;
    for (int i = 0; i < 128; ++i) all.insert(i);
    auto without = [&](const std::set<int>& drop) {
        std::set<int> rest;
        for (int i : all)
            if (!drop.count(i)) rest.insert(i);
        return rest;
    };
    // In 16 bits the depths pass 0.5 over a dozen pixels, a few of them equal to it.
    const float left = 0.4999f, right = 0.5001f;
    const std::set<int> less = drawn(D3DCMP_LESS, left, right);
    const std::set<int> greater = drawn(D3DCMP_GREATER, left, right);
    std::set<int> unequal = less;
    unequal.insert(greater.begin(), greater.end());
    ASSERT_FALSE(less.empty());
    ASSERT_FALSE(greater.empty());
    ASSERT_NE(unequal, all) << "no pixel at the clear depth";
    EXPECT_EQ(drawn(D3DCMP_NOTEQUAL, left, right), unequal);
    EXPECT_EQ(drawn(D3DCMP_EQUAL, left, right), without(unequal));
    EXPECT_EQ(drawn(D3DCMP_LESSEQUAL, left, right), without(greater));
    EXPECT_EQ(drawn(D3DCMP_GREATEREQUAL, left, right), without(less));
    EXPECT_EQ(drawn(D3DCMP_ALWAYS, left, right), all);
    EXPECT_EQ(drawn(D3DCMP_NEVER, left, right), none);
    // Wholly nearer than the clear: the ends decide for every pixel.
    EXPECT_EQ(drawn(D3DCMP_LESS, 0.2f, 0.4f), all);
    EXPECT_EQ(drawn(D3DCMP_NOTEQUAL, 0.2f, 0.4f), all);
    EXPECT_EQ(drawn(D3DCMP_GREATEREQUAL, 0.2f, 0.4f), none);
    EXPECT_EQ(drawn(D3DCMP_EQUAL, 0.5f, 0.5f), all);
}

TEST_P(RasterTest, DepthPrecisionFollowsTheFormat) {
    // Two depths 1/200000 apart: equal in 16 bits, distinct in 24 and 32.
    const struct {
        D3DFORMAT format;
        bool distinct;
    } cases[] = {{D3DFMT_D16, false}, {D3DFMT_D24X8, true}, {D3DFMT_D32, true}};
    for (const auto& c : cases) {
        Open(4, 4, D3DFMT_X8R8G8B8, c.format);
        const float zNear = 0.5f, zFar = 0.500005f;
        DrawScreen(
            {V(0, 0, 0xFFFF0000, zNear), V(4, 0, 0xFFFF0000, zNear), V(0, 4, 0xFFFF0000, zNear)});
        DrawScreen(
            {V(0, 0, 0xFF00FF00, zFar), V(4, 0, 0xFF00FF00, zFar), V(0, 4, 0xFF00FF00, zFar)});
        EXPECT_EQ(Pixel(Frame(), 1, 1), c.distinct ? 0xFF0000u : 0x00FF00u)
            << "format " << c.format;
        device->Release();
        device = nullptr;
    }
}

TEST_P(RasterTest, DepthEnabledWithoutDepthBufferDrawsUntested) {
    // Rows of several whole groups, and groups that a span covers in part.
    Open(32, 4, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN);
    DWORD zenable = 99;
    device->GetRenderState(D3DRS_ZENABLE, &zenable);
    EXPECT_EQ(zenable, static_cast<DWORD>(D3DZB_FALSE));
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    DrawScreen({V(0, 0, 0xFFFF0000, 0.1f), V(32, 0, 0xFFFF0000, 0.1f), V(0, 4, 0xFFFF0000, 0.1f)});
    DrawScreen({V(0, 0, 0xFF00FF00, 0.9f), V(32, 0, 0xFF00FF00, 0.9f), V(0, 4, 0xFF00FF00, 0.9f)});
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(Pixel(frame, x, y), x < 32 - 8 * y ? 0x00FF00u : 0u) << x << "," << y;
}

TEST_P(RasterTest, ClearRefusesFlagsForBuffersTheDeviceDoesNotHave) {
    const D3DFORMAT d24 = D3DFMT_D24X8, none = D3DFMT_UNKNOWN;
    const DWORD target = D3DCLEAR_TARGET, depth = D3DCLEAR_ZBUFFER, stencil = D3DCLEAR_STENCIL;
    const struct {
        D3DFORMAT depthFormat;
        DWORD flags;
        HRESULT result;
    } cases[] = {
        {d24, target, D3D_OK},
        {d24, depth, D3D_OK},
        {d24, target | depth, D3D_OK},
        {none, target, D3D_OK},
        {d24, 0, D3DERR_INVALIDCALL},
        {none, 0, D3DERR_INVALIDCALL},
        {none, depth, D3DERR_INVALIDCALL},
        {none, target | depth, D3DERR_INVALIDCALL},
        {none, stencil, D3DERR_INVALIDCALL},
        {d24, stencil, D3DERR_INVALIDCALL},  // no depth format here has stencil bits
        {d24, target | depth | stencil, D3DERR_INVALIDCALL},
        {d24, target | 0x8, D3DERR_INVALIDCALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << c.depthFormat << ", flags " << c.flags);
        Open(4, 4, D3DFMT_X8R8G8B8, c.depthFormat);
        device->Clear(0, nullptr, ClearFlags(c.depthFormat), 0xFFFF0000, 1.0f, 0);
        EXPECT_EQ(device->Clear(0, nullptr, c.flags, 0xFF0000FF, 0.0f, 0), c.result);
        // A refused clear clears nothing; depth 0 would hide the triangle.
        DrawScreen(
            {V(0, 0, 0xFF00FF00, 0.5f), V(4, 0, 0xFF00FF00, 0.5f), V(0, 4, 0xFF00FF00, 0.5f)});
        const bool cleared = c.result == D3D_OK;
        const bool depthCleared = cleared && (c.flags & depth) != 0;
        const uint32_t background = cleared && (c.flags & target) != 0 ? 0x0000FF : 0xFF0000;
        const std::vector<uint32_t> frame = Frame();
        EXPECT_EQ(Pixel(frame, 1, 1), depthCleared ? background : 0x00FF00u);
        EXPECT_EQ(Pixel(frame, 3, 3), background);
        EXPECT_EQ(device->Release(), 0u);
        device = nullptr;
    }
}

// ---- Texturing -----------------------------------------------------------------

class TextureTest : public EverySpanWidth {
protected:
    IDirect3DTexture8* MakeTexture(UINT width, UINT height, uint32_t (*texel)(UINT, UINT)) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(
            device->CreateTexture(width, height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = texel(x, y);
        texture->UnlockRect(0);
        return texture;
    }
    // A size × size square with the given corner texture coordinates.
    std::vector<ScreenVertex> Square(float size, float u0, float v0, float u1, float v1,
                                     DWORD colour = 0xFFFFFFFF) {
        return {V(0, 0, colour, 0.5f, u0, v0),       V(size, 0, colour, 0.5f, u1, v0),
                V(size, size, colour, 0.5f, u1, v1), V(0, 0, colour, 0.5f, u0, v0),
                V(size, size, colour, 0.5f, u1, v1), V(0, size, colour, 0.5f, u0, v1)};
    }
};

uint32_t Numbered(UINT x, UINT y) { return 0xFF000000u | (y << 8) | x; }

TEST_P(TextureTest, PointSamplingAtTexelBoundariesAndWrap) {
    Open(8, 8);
    const struct {
        const char* name;
        UINT width, height;
        float u0, v0, u1, v1;
        int (*texelX)(int), (*texelY)(int);  // texel shown at pixel x (y)
    } cases[] = {
        // Pixel centre x maps to u = x / 8: texel floor(x / 2); x = 2 lies on a boundary.
        {"4x4 stretched", 4, 4, 0, 0, 1, 1, [](int x) { return x / 2; },
         [](int y) { return y / 2; }},
        {"wrapped twice", 4, 4, 0, 0, 2, 2, [](int x) { return x % 4; },
         [](int y) { return y % 4; }},
        {"negative coordinates", 4, 4, -1, -1, 1, 1, [](int x) { return x % 4; },
         [](int y) { return y % 4; }},
        {"beyond one", 4, 4, 3, 5, 4, 6, [](int x) { return x / 2; }, [](int y) { return y / 2; }},
        {"not a power of two", 3, 5, 0, 0, 8.0f / 3, 8.0f / 5, [](int x) { return x % 3; },
         [](int y) { return y % 5; }},
        // The texture's last four texels, each twice: nothing is read beyond them.
        {"the last texels", 16, 16, 0.75f, 15.0f / 16, 1, 1, [](int x) { return 12 + x / 2; },
         [](int) { return 15; }},
        {"fewer than eight texels", 2, 2, 0, 0, 1, 1, [](int x) { return x / 4; },
         [](int y) { return y / 4; }},
        // Indices falling along the row: texel 15.5 - x at pixel x.
        {"mirrored", 16, 1, 31.0f / 32, 0, 15.0f / 32, 1, [](int x) { return 15 - x; },
         [](int) { return 0; }},
    };
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (const auto& c : cases) {
        IDirect3DTexture8* texture = MakeTexture(c.width, c.height, Numbered);
        device->SetTexture(0, texture);
        DrawScreen(Square(8, c.u0, c.v0, c.u1, c.v1));
        const std::vector<uint32_t> frame = Frame();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(Pixel(frame, x, y), Numbered(c.texelX(x), c.texelY(y)) & 0xFFFFFF)
                    << c.name << " at " << x << "," << y;
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

// Where v changes along a row and u does not, the spans read the texture's
// copy by columns: the same texels, in a texture that is not square and in
// one whose sides are not powers of two, and again after it changed.
TEST_P(TextureTest, TexelsSteppingDownTheTextureAlongARow) {
    const struct { UINT width, height; } cases[] = {{16, 32}, {12, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // Pixel (x, y) shows texel (y, x): half a texel in from each edge.
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const float u0 = 0.5f / w, u1 = (w + 0.5f) / w, v0 = 0.5f / h, v1 = (h + 0.5f) / h;
        const std::vector<ScreenVertex> quad = {
            V(0, 0, ~0u, 0.5f, u0, v0), V(h, 0, ~0u, 0.5f, u0, v1), V(h, w, ~0u, 0.5f, u1, v1),
            V(0, 0, ~0u, 0.5f, u0, v0), V(h, w, ~0u, 0.5f, u1, v1), V(0, w, ~0u, 0.5f, u1, v0)};
        Open(c.height, c.width);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        IDirect3DTexture8* texture = MakeTexture(c.width, c.height, Numbered);
        device->SetTexture(0, texture);
        for (uint32_t flip : {0u, 0xFFFFu}) {
            if (flip != 0) {  // the same texture, every texel changed
                D3DLOCKED_RECT locked;
                ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
                for (UINT y = 0; y < c.height; ++y)
                    for (UINT x = 0; x < c.width; ++x)
                        static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] ^= flip;
                texture->UnlockRect(0);
            }
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            DrawScreen(quad);
            const std::vector<uint32_t> frame = Frame();
            for (UINT y = 0; y < c.width; ++y)
                for (UINT x = 0; x < c.height; ++x)
                    ASSERT_EQ(Pixel(frame, static_cast<int>(x), static_cast<int>(y)),
                              (Numbered(y, x) ^ flip) & 0xFFFFFF)
                        << "at " << x << "," << y << (flip != 0 ? ", changed" : "");
        }
        device->SetTexture(0, nullptr);
        texture->Release();
        EXPECT_EQ(device->Release(), 0u);
        device = nullptr;
    }
}

// A texture seen larger than its size and slanted across the rows: along a
// row, u moves a quarter of a texel a pixel and v a sixteenth, rising or
// falling, so a group's texels lie in one row of the texture or two, and
// the last rows' groups reach the texture's end. Every pixel shows texel
// (floor(u), floor(v)) wrapped: at pixel centres neither is near a boundary.
TEST_P(TextureTest, TexelsSlantedAcrossTheRows) {
    constexpr int kSize = 64;
    const struct {
        UINT width, height;
        float uSign, vSign;  // along a row
    } cases[] = {{16, 16, 1, 1},   {16, 16, 1, -1}, {16, 16, -1, 1},
                 {16, 16, -1, -1}, {12, 20, 1, 1},  {12, 20, -1, -1}};
    Open(kSize, kSize);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << " x " << c.height << ", u " << c.uSign << ", v " << c.vSign);
        // In texels at screen point (x, y), pixel centres being whole; kept
        // positive, and exact in floats.
        auto u = [&](float x, float) {
            const float along = (x + 0.5f) / 4;
            return c.uSign > 0 ? along : 16 - along;
        };
        auto v = [&](float x, float y) {
            const float along = (x + 0.5f) / 16;
            return (y + 0.5f) / 4 + (c.vSign > 0 ? along : 4 - along);
        };
        auto corner = [&](float x, float y) {
            return V(x, y, ~0u, 0.5f, u(x, y) / c.width, v(x, y) / c.height);
        };
        const float e = kSize;
        IDirect3DTexture8* texture = MakeTexture(c.width, c.height, Numbered);
        device->SetTexture(0, texture);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        DrawScreen(
            {corner(0, 0), corner(e, 0), corner(e, e), corner(0, 0), corner(e, e), corner(0, e)});
        const std::vector<uint32_t> frame = Frame();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const auto tu = static_cast<UINT>(u(x, y)) % c.width;
                const auto tv = static_cast<UINT>(v(x, y)) % c.height;
                ASSERT_EQ(Pixel(frame, x, y), Numbered(tu, tv) & 0xFFFFFF)
                    << "at " << x << "," << y;
            }
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_P(TextureTest, PerspectiveCorrectCoordinates) {
    Open(16, 4);
    IDirect3DTexture8* texture = MakeTexture(16, 1, Numbered);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The right edge is four times as far away as the left one.
    const float rhwLeft = 1.0f, rhwRight = 0.25f;
    DrawScreen({V(0, 0, ~0u, 0.5f, 0, 0, rhwLeft), V(16, 0, ~0u, 0.5f, 1, 0, rhwRight),
                V(16, 4, ~0u, 0.5f, 1, 1, rhwRight), V(0, 0, ~0u, 0.5f, 0, 0, rhwLeft),
                V(16, 4, ~0u, 0.5f, 1, 1, rhwRight), V(0, 4, ~0u, 0.5f, 0, 1, rhwLeft)});
    const std::vector<uint32_t> frame = Frame();
    for (int x = 0; x < 16; ++x) {
        const double t = x / 16.0;
        const double u = (t * rhwRight) / ((1 - t) * rhwLeft + t * rhwRight);
        const double texel = u * 16;
        if (std::fabs(texel - std::round(texel)) < 1e-3) continue;  // on a boundary
        EXPECT_EQ(Pixel(frame, x, 1), Numbered(static_cast<UINT>(texel), 0) & 0xFFFFFF)
            << "x " << x;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(TextureTest, ColourOperations) {
    Open(4, 4);
    IDirect3DTexture8* texture = MakeTexture(1, 1, [](UINT, UINT) { return 0xFF80FF40u; });
    device->SetTexture(0, texture);
    const DWORD diffuse = 0xFF8040C0;
    // round(t * d / 255) per channel.
    auto product = [](uint32_t t, uint32_t d) { return (t * d + 127) / 255; };
    const uint32_t modulated =
        product(0x80, 0x80) << 16 | product(0xFF, 0x40) << 8 | product(0x40, 0xC0);
    const struct {
        DWORD op;
        uint32_t expected;
    } cases[] = {
        {D3DTOP_DISABLE, 0x8040C0},
        {D3DTOP_SELECTARG1, 0x80FF40},
        {D3DTOP_SELECTARG2, 0x8040C0},
        {D3DTOP_MODULATE, modulated},
    };
    for (const auto& c : cases) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        DrawScreen(Square(4, 0, 0, 1, 1, diffuse));
        EXPECT_EQ(Pixel(Frame(), 2, 2), c.expected) << "op " << c.op;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
    // With no texture the default stage shows the vertex colours.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    DrawScreen(Square(4, 0, 0, 1, 1, diffuse));
    EXPECT_EQ(Pixel(Frame(), 2, 2), 0x8040C0u);
}

TEST_P(TextureTest, VertexColoursBlendAcrossTheTriangle) {
    Open(9, 1);
    // Red to blue across a row, equal depth: the middle is the even mix.
    DrawScreen({V(0, -1, 0xFFFF0000), V(8, -1, 0xFF0000FF), V(8, 2, 0xFF0000FF),
                V(0, -1, 0xFFFF0000), V(8, 2, 0xFF0000FF), V(0, 2, 0xFFFF0000)});
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(Pixel(frame, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(frame, 4, 0), 0x800080u);
    EXPECT_EQ(frame.size(), 9u);
}

// ---- Formats -------------------------------------------------------------------

TEST_P(RasterTest, ClearTakesRectanglesWithinTheViewport) {
    Open(8, 6);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    const D3DRECT rects[] = {{1, 1, 3, 2}, {6, 4, 20, 20}};
    device->Clear(2, rects, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    const D3DVIEWPORT8 lower{0, 3, 8, 3, 0.0f, 1.0f};
    device->SetViewport(&lower);
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.25f,
                  0);  // the lower half now holds depth 0.25
    const D3DVIEWPORT8 whole{0, 0, 8, 6, 0.0f, 1.0f};
    device->SetViewport(&whole);
    DrawScreen({V(0, 0, 0xFF00FF00, 0.5f), V(8, 0, 0xFF00FF00, 0.5f), V(0, 6, 0xFF00FF00, 0.5f),
                V(8, 0, 0xFF00FF00, 0.5f), V(8, 6, 0xFF00FF00, 0.5f), V(0, 6, 0xFF00FF00, 0.5f)});
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool blue = (x >= 1 && x < 3 && y == 1) || (x >= 6 && y >= 4);
            const uint32_t expected = y < 3 ? 0x00FF00 : (blue ? 0x0000FF : 0xFF0000);
            EXPECT_EQ(Pixel(frame, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 2.0f, 0), D3DERR_INVALIDCALL);
}

TEST_P(RasterTest, EveryBackBufferFormatPacksItsPixels) {
    const struct {
        D3DFORMAT format;
        int bytes;
        uint32_t clear, drawn;  // packed 0x12345678 and 0xFFC08040
    } cases[] = {
        {D3DFMT_X8R8G8B8, 4, 0x12345678, 0xFFC08040},
        {D3DFMT_R8G8B8, 3, 0x345678, 0xC08040},
        {D3DFMT_R5G6B5, 2, (0x34 >> 3) << 11 | (0x56 >> 2) << 5 | 0x78 >> 3,
         (0xC0 >> 3) << 11 | (0x80 >> 2) << 5 | 0x40 >> 3},
        {D3DFMT_X1R5G5B5, 2, (0x34 >> 3) << 10 | (0x56 >> 3) << 5 | 0x78 >> 3,
         (0xC0 >> 3) << 10 | (0x80 >> 3) << 5 | 0x40 >> 3},
        {D3DFMT_X4R4G4B4, 2, (0x34 >> 4) << 8 | (0x56 >> 4) << 4 | 0x78 >> 4,
         (0xC0 >> 4) << 8 | (0x80 >> 4) << 4 | 0x40 >> 4},
    };
    for (const auto& c : cases) {
        Open(6, 3, c.format);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x12345678, 1.0f, 0);
        DrawScreen({V(0, 0, 0xFFC08040), V(3, 0, 0xFFC08040), V(0, 3, 0xFFC08040)});
        device->Present(nullptr, nullptr, nullptr, nullptr);
        const platform::FrameImage frame = platform::headless::LastFrame();
        ASSERT_EQ(frame.format, c.format);
        ASSERT_EQ(platform::BytesPerPixel(frame.format), c.bytes);
        auto pixel = [&](int x, int y) {
            uint32_t value = 0;
            std::memcpy(&value,
                        static_cast<const uint8_t*>(frame.pixels) + y * frame.pitch + x * c.bytes,
                        c.bytes);
            return value;
        };
        EXPECT_EQ(pixel(0, 0), c.drawn) << "format " << c.format;
        EXPECT_EQ(pixel(5, 2), c.clear) << "format " << c.format;
        device->Release();
        device = nullptr;
    }
}

// What a backend shows of a 16-bit frame: each channel widened back to 8
// bits by repeating its high bits, so full intensity stays 255.
TEST_F(DeviceTest, SixteenBitFramesReadBackAsTheirColours) {
    const struct {
        D3DFORMAT format;
        uint32_t orange;  // 0xFF8040 after packing and widening
    } cases[] = {
        {D3DFMT_R5G6B5, 0xFF8242},
        {D3DFMT_X1R5G5B5, 0xFF8442},
        {D3DFMT_X4R4G4B4, 0xFF8844},
    };
    for (const auto& c : cases) {
        Open(4, 2, c.format);
        const D3DRECT left{0, 0, 2, 2};
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        device->Clear(1, &left, D3DCLEAR_TARGET, 0xFFFF8040, 1.0f, 0);
        const std::vector<uint32_t> frame = Frame();
        EXPECT_EQ(Pixel(frame, 1, 1), c.orange) << "format " << c.format;
        EXPECT_EQ(Pixel(frame, 2, 0), 0xFFFFFFu) << "format " << c.format;
        device->Release();
        device = nullptr;
    }
}

// A clear of whole rows is filled in later; a second one of another colour
// over other rows must leave the first one's rows their colour.
// Rows that only a clear wrote go to the presentation unfilled, and stay
// waiting in the back buffer: every frame must still show them as the clear
// colour, and what was drawn stays (the back buffer is kept across Present).
TEST_F(DeviceTest, RowsOnlyAClearWroteShowItsColourFrameAfterFrame) {
    const D3DFORMAT formats[][2] = {{D3DFMT_X8R8G8B8, D3DFMT_D24X8}, {D3DFMT_R5G6B5, D3DFMT_D16}};
    auto band = [](float top, float bottom, DWORD colour) {
        return std::vector<ScreenVertex>{V(0, top, colour),     V(13, top, colour),
                                         V(13, bottom, colour), V(0, top, colour),
                                         V(13, bottom, colour), V(0, bottom, colour)};
    };
    for (const bool keep : {true, false}) {
        for (const auto& f : formats) {
            // An odd width: a 16-bit row ends inside a 32-bit word.
            Open(13, 9, f[0], f[1]);
            dynamic_cast<d3d8::Device*>(device)->KeepUnchangedPictures(keep);
            auto expect = [&](const char* step, const uint32_t(&rows)[9]) {
                const std::vector<uint32_t> frame = Frame();
                // The presentation's copy holds every row: none is left to fill.
                ASSERT_EQ(platform::headless::LastFrame().clearedRows, nullptr) << step;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 13; ++x)
                        ASSERT_EQ(Pixel(frame, x, y), rows[y])
                            << step << ", format " << f[0] << ", keep " << keep << " at " << x
                            << "," << y;
            };
            constexpr uint32_t B = 0x0000FF, R = 0xFF0000, G = 0x00FF00, Y = 0xFFFF00;
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
            DrawScreen(band(2, 4, 0xFFFF0000));
            expect("red band", {B, B, R, R, B, B, B, B, B});
            expect("presented again", {B, B, R, R, B, B, B, B, B});
            DrawScreen(band(5, 7, 0xFF00FF00));
            expect("green band, no clear", {B, B, R, R, B, G, G, B, B});
            const D3DRECT top{0, 0, 13, 2};
            device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
            expect("top rows cleared yellow", {Y, Y, R, R, B, G, G, B, B});
            // Two frames from one clear each, the rows above only cleared in both
            // (but drawn into before them).
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
            DrawScreen(band(5, 7, 0xFF00FF00));
            expect("cleared, green band", {B, B, B, B, B, G, G, B, B});
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
            DrawScreen(band(6, 8, 0xFF00FF00));
            expect("cleared, green band lower", {B, B, B, B, B, B, G, G, B});
            ASSERT_EQ(device->Release(), 0u);
            device = nullptr;
        }
    }
}

TEST_F(DeviceTest, FullWidthClearsOfTwoColoursKeepTheirRows) {
    Open(8, 6);
    const D3DRECT upper{0, 0, 8, 2}, lower{0, 2, 8, 6};
    device->Clear(1, &upper, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    device->Clear(1, &lower, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Pixel(frame, x, y), y < 2 ? 0xFF0000u : 0x0000FFu) << x << "," << y;
}

// The presentation keeps the device's presented buffer rather than a copy,
// and the device draws on in another: frames presented without being looked
// at must still carry every row that no clear wrote into the next, through
// draws, clears of part of the target and frames that draw nothing, and the
// picture shown must outlive the device.
TEST_F(DeviceTest, FramesNotLookedAtCarryTheirPictureIntoTheNext) {
    auto band = [](float top, float bottom, DWORD colour) {
        return std::vector<ScreenVertex>{V(0, top, colour),     V(13, top, colour),
                                         V(13, bottom, colour), V(0, top, colour),
                                         V(13, bottom, colour), V(0, bottom, colour)};
    };
    auto present = [&] { ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK); };
    constexpr uint32_t B = 0x0000FF, R = 0xFF0000, G = 0x00FF00, Y = 0xFFFF00;
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5}) {
        Open(13, 9, format, D3DFMT_D16);
        auto expect = [&](const char* step, const std::vector<uint32_t>& frame,
                          const uint32_t(&rows)[9]) {
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(Pixel(frame, x, y), rows[y])
                        << step << ", format " << format << " at " << x << "," << y;
        };
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
        DrawScreen(band(2, 4, 0xFFFF0000));
        present();
        DrawScreen(band(5, 7, 0xFF00FF00));  // no clear
        present();
        const D3DRECT top{0, 0, 13, 2};
        device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
        present();
        present();  // nothing drawn
        expect("bands and yellow top", Frame(), {Y, Y, R, R, B, G, G, B, B});
        // Cleared whole, then drawn into once; two frames drawing nothing.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        DrawScreen(band(6, 8, 0xFF00FF00));
        present();
        present();
        present();
        ASSERT_EQ(device->Release(), 0u);
        device = nullptr;
        expect("after the device", platform::ToXrgb8888(platform::headless::LastFrame()),
               {B, B, B, B, B, B, G, G, B});
    }
}

// ---- Transformed vertices: clipping ---------------------------------------------

class ClipTest : public EverySpanWidth {
protected:
    void SetUp() override {
        EverySpanWidth::SetUp();
        if (IsSkipped()) return;
        Open(32, 32);
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
        device->SetTransform(D3DTS_PROJECTION, &projection);
    }
    std::vector<uint32_t> Render(const std::vector<WorldVertex>& triangles) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        EXPECT_EQ(Draw(triangles, kWorldVertexFormat), D3D_OK);
        return Frame();
    }
    // Pixels that differ by more than `tolerance` in any channel.
    static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                           int tolerance) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) >
                    tolerance) {
                    ++n;
                    break;
                }
        return n;
    }
};

WorldVertex Lerp(const WorldVertex& a, const WorldVertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    auto channel = [&](int shift) {
        return static_cast<DWORD>(
                   std::lround(mix((a.colour >> shift) & 0xFF, (b.colour >> shift) & 0xFF)))
               << shift;
    };
    return {mix(a.x, b.x), mix(a.y, b.y),
            mix(a.z, b.z), 0xFF000000u | channel(16) | channel(8) | channel(0),
            mix(a.u, b.u), mix(a.v, b.v)};
}

TEST_P(ClipTest, TriangleCrossingTheNearPlaneMatchesItsVisiblePart) {
    // A floor triangle from behind the eye (z = -4) to z = 12; its part in
    // front of the near plane (z = 1), cut by hand, must look the same.
    const WorldVertex behind{0, -1, -4, 0xFFFF0000, 0, 0};
    const WorldVertex left{-8, -1, 12, 0xFF00FF00, 0, 0}, right{8, -1, 12, 0xFF0000FF, 0, 0};
    const std::vector<uint32_t> clipped = Render({behind, left, right});
    const float t = (1.0f - -4.0f) / (12.0f - -4.0f);
    const WorldVertex cutLeft = Lerp(behind, left, t), cutRight = Lerp(behind, right, t);
    const std::vector<uint32_t> byHand = Render({cutLeft, left, right, cutLeft, right, cutRight});
    EXPECT_GT(32 * 32 - Count(clipped, 0), 150);
    EXPECT_LE(Differences(clipped, byHand, 2), 4);
}

TEST_P(ClipTest, TriangleCrossingTheFarPlaneMatchesItsVisiblePart) {
    const WorldVertex nearLeft{-30, -20, 50, 0xFFFF0000, 0, 0},
        nearRight{30, -20, 50, 0xFF00FF00, 0, 0};
    const WorldVertex beyond{0, 40, 150, 0xFF0000FF, 0, 0};
    const std::vector<uint32_t> clipped = Render({nearLeft, beyond, nearRight});
    const float t = (100.0f - 50.0f) / (150.0f - 50.0f);
    const WorldVertex cutLeft = Lerp(nearLeft, beyond, t), cutRight = Lerp(nearRight, beyond, t);
    const std::vector<uint32_t> byHand =
        Render({nearLeft, cutLeft, cutRight, nearLeft, cutRight, nearRight});
    EXPECT_GT(32 * 32 - Count(clipped, 0), 50);
    EXPECT_LE(Differences(clipped, byHand, 2), 2);
}

TEST_P(ClipTest, NothingOfATriangleBehindTheEye) {
    const std::vector<uint32_t> frame =
        Render({{-5, -1, -2, ~0u, 0, 0}, {5, -1, -2, ~0u, 0, 0}, {0, 3, -9, ~0u, 0, 0}});
    EXPECT_EQ(Count(frame, 0), 32 * 32);
}

TEST_P(ClipTest, HugeTriangleAroundTheViewFillsIt) {
    // Far beyond the guard band on every side, and crossing the near plane.
    const std::vector<uint32_t> frame = Render(
        {{-1e5f, -1e5f, 20, ~0u, 0, 0}, {1e5f, -1e5f, 20, ~0u, 0, 0}, {0, 1e5f, -5, ~0u, 0, 0}});
    EXPECT_EQ(Count(frame, kWhite), 32 * 32);
}

TEST_P(ClipTest, ViewportPlacesAndTrimsTheImage) {
    const D3DVIEWPORT8 viewport{8, 4, 16, 8, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    // A quad covering clip space exactly (x, y = ±z at depth 10) fills the viewport only.
    const std::vector<uint32_t> frame = Render({{-10, 10, 10, ~0u, 0, 0},
                                                {10, 10, 10, ~0u, 0, 0},
                                                {10, -10, 10, ~0u, 0, 0},
                                                {-10, 10, 10, ~0u, 0, 0},
                                                {10, -10, 10, ~0u, 0, 0},
                                                {-10, -10, 10, ~0u, 0, 0}});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 8 && x < 24 && y >= 4 && y < 12;
            ASSERT_EQ(Pixel(frame, x, y), inside ? kWhite : 0u) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Spans, RasterTest, ::testing::Values(4, 8, 16), WidthName);
INSTANTIATE_TEST_SUITE_P(Spans, TextureTest, ::testing::Values(4, 8, 16), WidthName);
INSTANTIATE_TEST_SUITE_P(Spans, ClipTest, ::testing::Values(4, 8, 16), WidthName);

// The room as the system draws it, through every span width: the very same
// bytes, whatever the format, depth buffer, texture size and view.
TEST_F(DeviceTest, WideAndNarrowSpansDrawTheSamePixels) {
    if (d3d8::SpanLanesAvailable() == 4) GTEST_SKIP() << "no wider spans on this processor";
    const struct {
        D3DFORMAT format, depth;
        UINT textureSize;
        DWORD colourOp;
    } cases[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_D32, 64, D3DTOP_SELECTARG1},
        {D3DFMT_R5G6B5, D3DFMT_D16, 48, D3DTOP_MODULATE},
        {D3DFMT_R8G8B8, D3DFMT_D24X8, 64, D3DTOP_DISABLE},
        {D3DFMT_X4R4G4B4, D3DFMT_UNKNOWN, 37, D3DTOP_SELECTARG1},
    };
    const float corner[16] = {0.936329186f,
                              0.00410930766f,
                              0.351099372f,
                              0,
                              0,
                              0.999931455f,
                              -0.0117033124f,
                              0,
                              -0.351123452f,
                              0.0109581528f,
                              0.936264992f,
                              0,
                              11.7041168f,
                              -3.69837666f,
                              -315.98941f,
                              1};
    for (const auto& c : cases) {
        Open(203, 151, c.format, c.depth);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(c.textureSize, c.textureSize, 1, 0, D3DFMT_X8R8G8B8,
                                        D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (UINT y = 0; y < c.textureSize; ++y)
            for (UINT x = 0; x < c.textureSize; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] =
                    0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) & 0xFF);
        texture->UnlockRect(0);
        TexturedBox* floor = new TexturedBox(device);
        TexturedBox* wall = new TexturedBox(device);
        floor->SetCentre(0, -15, 150);
        floor->SetDimensions(300, 1, 500);
        wall->SetCentre(130, -1, 140);
        wall->SetDimensions(0, 25, 500);
        D3DXMATRIX projection, world;
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1.0f, 1.0f, 500.0f);
        D3DXMatrixIdentity(&world);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(corner));
        std::vector<std::vector<unsigned char>> frames;
        for (int lanes : {4, 8, 16}) {
            if (lanes > d3d8::SpanLanesAvailable()) break;
            d3d8::LimitSpanLanes(lanes);
            device->Clear(0, nullptr, ClearFlags(c.depth), 0xFF203040, 1.0f, 0);
            device->BeginScene();
            for (TexturedBox* box : {floor, wall}) {
                box->Draw();
                device->SetTexture(0, texture);
                device->SetTextureStageState(0, D3DTSS_COLOROP, c.colourOp);
                device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 8);
            }
            device->EndScene();
            device->Present(nullptr, nullptr, nullptr, nullptr);
            frames.push_back(platform::headless::LastFramePixels());
        }
        d3d8::LimitSpanLanes(16);
        const std::vector<uint32_t> shown = platform::ToXrgb8888(platform::headless::LastFrame());
        EXPECT_GT(std::set<uint32_t>(shown.begin(), shown.end()).size(), 20u)
            << "the room is drawn";
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_TRUE(frames[0] == frames[i]) << "format " << c.format << ", width " << (4 << i);
        device->SetTexture(0, nullptr);
        texture->Release();
        delete floor;
        delete wall;
        EXPECT_EQ(device->Release(), 0u);
        device = nullptr;
    }
}

}  // namespace

namespace {

// A square texture whose texels all differ: (x, y) holds x | y << rowShift.
IDirect3DTexture8* DistinctTexels(IDirect3DDevice8* device, UINT size, int rowShift) {
    IDirect3DTexture8* texture = nullptr;
    if (device->CreateTexture(size, size, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture) !=
        D3D_OK)
        return nullptr;
    D3DLOCKED_RECT locked;
    if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
        texture->Release();
        return nullptr;
    }
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x)
            static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] =
                0xFF000000u | (y << rowShift) | x;
    texture->UnlockRect(0);
    return texture;
}

// The pictures `draw` gives at each span width the processor has, four first.
std::vector<std::vector<uint32_t>> AtEveryWidth(
    const std::function<std::vector<uint32_t>()>& draw) {
    std::vector<std::vector<uint32_t>> pictures;
    for (int lanes : {4, 8, 16}) {
        if (lanes > d3d8::SpanLanesAvailable()) break;
        d3d8::LimitSpanLanes(lanes);
        pictures.push_back(draw());
    }
    d3d8::LimitSpanLanes(16);
    return pictures;
}

void ExpectAlike(const std::vector<std::vector<uint32_t>>& pictures) {
    for (size_t f = 1; f < pictures.size(); ++f) {
        size_t differ = 0;
        for (size_t i = 0; i < pictures[0].size(); ++i) differ += pictures[0][i] != pictures[f][i];
        EXPECT_EQ(differ, 0u) << "width " << (4 << f) << " against four";
    }
}

}  // namespace

// Two textured quads crossing in depth, at texel steps from a quarter to five
// per pixel either way along a row and drifting across texture rows: every
// width draws the same bytes, whichever way the depth test goes. Each group
// then mixes passing and failing lanes, and its texels lie within one load's
// run or beyond it.
TEST_F(DeviceTest, EveryWidthDrawsCrossingTexturedQuadsAlike) {
    if (d3d8::SpanLanesAvailable() == 4) GTEST_SKIP() << "no wider spans on this processor";
    Open(150, 100);
    IDirect3DTexture8* texture = DistinctTexels(device, 256, 8);
    ASSERT_NE(texture, nullptr);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // A quad over most of the target: in texels u = u0 + du * x and
    // v = v0 + 0.01 * x + 0.5 * y, depth from zLeft to zRight.
    auto quad = [](float u0, float du, float v0, float zLeft, float zRight, float rhwRight) {
        const float w = 150;
        auto at = [&](float x, float y) {
            const float z = zLeft + (zRight - zLeft) * x / w;
            const float rhw = 1.0f + (rhwRight - 1.0f) * x / w;
            return V(x, y, ~0u, z, (u0 + du * x) / 256, (v0 + 0.01f * x + 0.5f * y) / 256, rhw);
        };
        // Slanted sides, so that rows end against the clear at every x.
        return std::vector<ScreenVertex>{at(7, 3),   at(143, 9),  at(2, 97),
                                         at(143, 9), at(148, 92), at(2, 97)};
    };
    const float steps[] = {0.25f, 0.9f, 1.1f, 1.6f, 1.95f, 2.6f, 5.0f};
    const std::vector<std::vector<uint32_t>> frames = AtEveryWidth([&] {
        std::vector<uint32_t> all;
        for (D3DCMPFUNC test : {D3DCMP_LESSEQUAL, D3DCMP_GREATER})
            for (float step : steps) {
                device->SetRenderState(D3DRS_ZFUNC, test);
                device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0,
                              test == D3DCMP_GREATER ? 0.0f : 1.0f, 0);
                DrawScreen(quad(3.0f, step, 10.0f, 0.2f, 0.8f, 0.6f));
                DrawScreen(quad(400.0f, -step * 1.3f, 90.0f, 0.75f, 0.25f, 1.4f));
                const std::vector<uint32_t> frame = Frame();
                all.insert(all.end(), frame.begin(), frame.end());
            }
        return all;
    });
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    EXPECT_GT(std::set<uint32_t>(frames[0].begin(), frames[0].end()).size(), 5000u);
    ExpectAlike(frames);
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Spans starting at every pixel of a group, over coordinates so large that
// a float's rounding decides the texel: every width rounds alike.
TEST_F(DeviceTest, WideAndNarrowSpansRoundAlikeWhereverASpanStarts) {
    if (d3d8::SpanLanesAvailable() == 4) GTEST_SKIP() << "no wider spans on this processor";
    Open(96, 64);
    IDirect3DTexture8* texture = DistinctTexels(device, 64, 10);
    ASSERT_NE(texture, nullptr);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The left edge slants, so rows start at every x; far to the right.
    const std::vector<ScreenVertex> triangle = {V(0, 0, ~0u, 0.5f, 0, 0, 1.0f),
                                                V(96, 0, ~0u, 0.5f, 3000, 0, 0.1f),
                                                V(96, 64, ~0u, 0.5f, 3000, 2000, 0.1f)};
    const std::vector<std::vector<uint32_t>> frames = AtEveryWidth([&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        DrawScreen(triangle);
        return Frame();
    });
    EXPECT_GT(std::set<uint32_t>(frames[0].begin(), frames[0].end()).size(), 500u);
    ExpectAlike(frames);
    device->SetTexture(0, nullptr);
    texture->Release();
}
