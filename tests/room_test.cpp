// SPDX-License-Identifier: MIT
// The room's boxes and the composition of one frame, on a recording device.
#include <gtest/gtest.h>

#include <cstring>

#include "app/application.h"
#include "scene/textured_box.h"
#include "support/recording_d3d.h"
#include "support/scratch_dir.h"

using test_support::CallLog;
using test_support::RecordingDevice;
using test_support::ScratchDir;

namespace {

// Runs the application against a device that records its calls, then checks the geometry in the
// vertex buffers and the order of calls in a frame. The constructor hands over the device and
// builds the scene, so the log already holds the creation calls when a test starts. The device
// writes to the log, which is therefore declared before it. The application is declared last and
// so destroyed first, after the destructor body has taken the device pointer back.
class Room : public ::testing::Test {
protected:
    Room() : device(&log) {
        app.device = &device;
        app.CreateScene();
    }
    ~Room() override {
        // The device is a stack object: keep the teardown from releasing it.
        app.device = nullptr;
    }
    ScratchDir dir;  // no texture files: every box stays untextured
    CallLog log;
    RecordingDevice device;
    Application app;
};

// Extent along each axis; a wall that is flat on an axis has equal ends there, as the left wall
// has at x = -130.
struct Span {
    float xMin, xMax, yMin, yMax, zMin, zMax;
};

// The corners stored in a box's buffer: the extremes of its 18 positions.
Span StoredSpan(const RecordingDevice& device, size_t buffer) {
    // The copy reads 18 vertices of 24 bytes, 432 in all, so the buffer must hold at least that
    // much.
    BoxVertex vertices[BoxVertexCount];
    std::memcpy(vertices, device.buffers.at(buffer)->data.data(), sizeof vertices);
    // Starts from a real vertex, not from zero: the left wall's x is -130 throughout, and a zero
    // start would report an xMax of 0.
    Span span{vertices[0].x, vertices[0].x, vertices[0].y,
              vertices[0].y, vertices[0].z, vertices[0].z};
    for (const BoxVertex& v : vertices) {
        span.xMin = std::min(span.xMin, v.x), span.xMax = std::max(span.xMax, v.x);
        span.yMin = std::min(span.yMin, v.y), span.yMax = std::max(span.yMax, v.y);
        span.zMin = std::min(span.zMin, v.z), span.zMax = std::max(span.zMax, v.z);
    }
    return span;
}

TEST_F(Room, BoxesSpanTheRoomInCreationOrder) {
    const struct {
        TexturedBox* box;
        Span span;
    } expected[] = {
        {app.leftWall, {-130, -130, -13.5f, 11.5f, -110, 390}},
        {app.nearWall, {-160, 140, -13.5f, 11.5f, -90, -90}},
        {app.floor, {-150, 150, -15.5f, -14.5f, -100, 400}},
        {app.rightWall, {130, 130, -13.5f, 11.5f, -110, 390}},
        {app.farWall, {-160, 140, -13.5f, 11.5f, 380, 380}},
    };
    // Fatal on a mismatch, because the loop below indexes the buffers without a bounds check.
    ASSERT_EQ(device.buffers.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ASSERT_NE(expected[i].box, nullptr);
        // Buffers are created in table order, so buffer i belongs to box i.
        EXPECT_EQ(expected[i].box->vertexBuffer, device.buffers[i]);
        const Span s = StoredSpan(device, i);
        const Span& e = expected[i].span;
        // Exact comparison is possible because every expected value is a multiple of 0.5, which a
        // float holds without rounding.
        EXPECT_EQ(s.xMin, e.xMin) << i;
        EXPECT_EQ(s.xMax, e.xMax) << i;
        EXPECT_EQ(s.yMin, e.yMin) << i;
        EXPECT_EQ(s.yMax, e.yMax) << i;
        EXPECT_EQ(s.zMin, e.zMin) << i;
        EXPECT_EQ(s.zMax, e.zMax) << i;
    }
    // Each box is created and finished (three uploads) before the next.
    const auto creations = log.Matching("CreateVertexBuffer");
    EXPECT_EQ(creations.size(), 5u);
    EXPECT_EQ(creations[0], "CreateVertexBuffer(432,0,322,0)");
    size_t locksBeforeSecondBox = 0;
    // The creation calls read alike, so the first is told apart by the lock count still being 0.
    // The walk stops at the next creation, leaving only the first box's locks counted.
    for (const std::string& call : log.calls) {
        if (call == "CreateVertexBuffer(432,0,322,0)" && locksBeforeSecondBox > 0) break;
        if (call.rfind("VertexBuffer::Lock", 0) == 0) ++locksBeforeSecondBox;
    }
    EXPECT_EQ(locksBeforeSecondBox, 3u);
}

TEST_F(Room, OneFrameClearsDrawsFiveBoxesPresentsAndCounts) {
    // Drops the calls logged while the scene was built, so that the log holds this frame alone.
    log.calls.clear();
    app.RenderFrame();
    std::vector<std::string> expected = {"Clear(0,0,3,4278190080,1000,0)", "BeginScene",
                                         "SetTransform(2)", "SetTransform(3)"};
    for (int box = 0; box < 5; ++box) {
        // The three draws are triangle strips, and a strip of n triangles takes n + 2 vertices.
        // Vertices 0..3, 4..13 and 14..17 are used, which covers the 18 in the buffer once each.
        for (const char* call :
             {"SetTransform(256)", "SetStreamSource(0,1,24)", "SetVertexShader(322)",
              "SetTextureStageState(0,1,1)", "DrawPrimitive(5,0,2)", "DrawPrimitive(5,4,8)",
              "DrawPrimitive(5,14,2)"})
            expected.push_back(call);
    }
    expected.push_back("EndScene");
    expected.push_back("Present(0,0,0,0)");
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(app.frameCount, 1u);
}

TEST_F(Room, EveryWorldMatrixIsTheIdentity) {
    app.RenderFrame();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ASSERT_EQ(device.transforms.size(), 7u);  // view, projection, five worlds
    for (size_t i = 2; i < 7; ++i) {
        D3DXMATRIX world;
        static_cast<D3DMATRIX&>(world) = device.transforms[i];
        EXPECT_EQ(world, identity) << "box " << i - 2;  // by value: a rotation by 0 may hold -0
    }
}

TEST_F(Room, FramesAreCountedWhetherOrNotPresentSucceeds) {
    device.presentResult = D3DERR_DEVICELOST;
    for (int i = 0; i < 7; ++i) app.RenderFrame();
    EXPECT_EQ(app.frameCount, 7u);
}

TEST_F(Room, ABoxLeftOutIsSkippedAndTheRestDrawn) {
    delete app.floor;
    // The pointer must be cleared after the delete, since null is what marks a box as left out.
    app.floor = nullptr;
    log.calls.clear();
    app.RenderFrame();
    EXPECT_EQ(log.Matching("SetTransform(256)").size(), 4u);
    // Three draws for each of the four remaining boxes.
    EXPECT_EQ(log.Matching("DrawPrimitive").size(), 12u);
}

// Does not use the fixture, so the application has no device and no scene; the frame must not be
// counted either.
TEST(RoomWithoutDevice, RenderFrameDoesNothing) {
    ScratchDir dir;
    Application app;
    app.RenderFrame();
    EXPECT_EQ(app.frameCount, 0u);
}

}  // namespace
