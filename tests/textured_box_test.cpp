// SPDX-License-Identifier: MIT
// TexturedBox against the recording device: the 18 vertices it uploads, the
// winding of its twelve triangles, its draw calls, and what it does when the
// device lets it down.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "scene/textured_box.h"
#include "support/recording_d3d.h"
#include "support/scratch_dir.h"

using test_support::CallLog;
using test_support::RecordingDevice;
using test_support::RecordingTexture;
using test_support::ScratchDir;

namespace {

constexpr uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

std::array<BoxVertex, BoxVertexCount> Uploaded(const RecordingDevice& device) {
    std::array<BoxVertex, BoxVertexCount> vertices;
    EXPECT_EQ(device.buffers.at(0)->data.size(), sizeof vertices);
    std::memcpy(vertices.data(), device.buffers.at(0)->data.data(), sizeof vertices);
    return vertices;
}

struct Vec {
    float x, y, z;
};
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec At(const BoxVertex& v) { return {v.x, v.y, v.z}; }

// The twelve triangles the device forms from the three strips: triangle k
// of a strip is (k, k+1, k+2) for even k and (k, k+2, k+1) for odd k.
std::vector<std::array<Vec, 3>> Triangles(const std::array<BoxVertex, BoxVertexCount>& v) {
    std::vector<std::array<Vec, 3>> triangles;
    for (auto [start, count] : {std::pair{0, 2}, {4, 8}, {14, 2}})
        for (int k = 0; k < count; ++k) {
            const int a = start + k, b = a + (k % 2 == 0 ? 1 : 2), c = a + (k % 2 == 0 ? 2 : 1);
            triangles.push_back({At(v[a]), At(v[b]), At(v[c])});
        }
    return triangles;
}

// Seen from `eye`: +1 clockwise, -1 counter-clockwise, 0 no area (edge on
// or degenerate). Clockwise on screen is a normal (b-a)×(c-a) pointing
// towards the eye.
int Winding(const std::array<Vec, 3>& t, Vec eye) {
    const float side = Dot(Cross(Sub(t[1], t[0]), Sub(t[2], t[0])), Sub(eye, t[0]));
    return side > 0 ? 1 : side < 0 ? -1 : 0;
}

// The vertices a box uploads once placed and sized (or only constructed),
// on a device of its own.
std::array<BoxVertex, BoxVertexCount> VerticesOf(Vec centre, Vec extents, bool place = true) {
    CallLog log;
    RecordingDevice device(&log);
    TexturedBox box(&device);
    if (place) {
        box.SetCentre(centre.x, centre.y, centre.z);
        box.SetDimensions(extents.x, extents.y, extents.z);
    }
    return Uploaded(device);
}

class TexturedBoxTest : public ::testing::Test {
protected:
    CallLog log;
    RecordingDevice device{&log};
};

TEST_F(TexturedBoxTest, AConstructedBoxUploadsTheDefaultBoxOnce) {
    TexturedBox box(&device);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"CreateVertexBuffer(432,0,322,0)",
                                        "VertexBuffer::Lock(0,432,0)", "VertexBuffer::Unlock"}));
    EXPECT_EQ(box.texture, nullptr);
}

// The box's rules, not its table: the colour that belongs to each corner,
// and for each face the plane it lies in and the planes where its texture
// coordinates reach 1 (each face maps the whole image once).
enum Axis { X, Y, Z };
enum Side { Min, Max };

uint32_t CornerColour(const std::array<int, 3>& corner) {
    const std::array<int, 3> blue[] = {{Min, Max, Min}, {Max, Min, Max}};
    const std::array<int, 3> red[] = {{Min, Max, Max}, {Max, Max, Min}, {Min, Min, Min}};
    for (const auto& c : blue)
        if (c == corner) return kBlue;
    for (const auto& c : red)
        if (c == corner) return kRed;
    return kGreen;
}

struct Face {
    const char* name;
    int first;  // of its four records, as the strips form its two triangles
    Axis axis;
    Side side;
    Axis tuAxis;
    Side tuOne;
    Axis tvAxis;
    Side tvOne;
};

const Face kFaces[] = {
    {"top", 0, Y, Max, X, Max, Z, Min},   {"front", 4, Z, Min, X, Max, Y, Min},
    {"right", 6, X, Max, Z, Min, Y, Min}, {"back", 8, Z, Max, X, Min, Y, Min},
    {"left", 10, X, Min, Z, Max, Y, Min}, {"bottom", 14, Y, Min, X, Min, Z, Min},
};

TEST_F(TexturedBoxTest, UploadsTheCornersColoursAndImageOfEachFace) {
    const struct {
        const char* name;
        float centre[3], extents[3];
        bool place;
        float planes[3][2];  // x, y, z: min and max
    } boxes[] = {
        {"only constructed", {}, {}, false, {{-10, 10}, {-5, 5}, {-5, 5}}},
        {"moved and sized",
         {1, -2, 300},
         {4, 2, 0.5f},
         true,
         {{-1, 3}, {-3, -1}, {299.75f, 300.25f}}},
        {"negative width", {0, 0, 0}, {-2, 2, 2}, true, {{1, -1}, {-1, 1}, {-1, 1}}},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        const auto vertices =
            VerticesOf({box.centre[0], box.centre[1], box.centre[2]},
                       {box.extents[0], box.extents[1], box.extents[2]}, box.place);
        // Each record's corner: the side of every axis's plane it lies on.
        std::array<std::array<int, 3>, BoxVertexCount> corners;
        for (UINT i = 0; i < BoxVertexCount; ++i) {
            SCOPED_TRACE("record " + std::to_string(i));
            const float position[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
            for (int axis : {X, Y, Z}) {
                const bool onMax = position[axis] == box.planes[axis][Max];
                EXPECT_TRUE(onMax || position[axis] == box.planes[axis][Min]) << "axis " << axis;
                corners[i][axis] = onMax ? Max : Min;
            }
            EXPECT_EQ(vertices[i].colour, CornerColour(corners[i]));
        }
        for (const Face& face : kFaces) {
            SCOPED_TRACE(face.name);
            std::vector<std::array<int, 3>> seen;
            for (int i = face.first; i < face.first + 4; ++i) {
                EXPECT_EQ(corners[i][face.axis], face.side) << "record " << i;
                EXPECT_EQ(vertices[i].tu, corners[i][face.tuAxis] == face.tuOne ? 1.0f : 0.0f)
                    << "record " << i;
                EXPECT_EQ(vertices[i].tv, corners[i][face.tvAxis] == face.tvOne ? 1.0f : 0.0f)
                    << "record " << i;
                EXPECT_EQ(std::count(seen.begin(), seen.end(), corners[i]), 0) << "record " << i;
                seen.push_back(corners[i]);
            }
        }
        // The band around the sides is closed by repeating its first two records.
        EXPECT_EQ(std::memcmp(&vertices[12], &vertices[4], 2 * sizeof(BoxVertex)), 0);
    }
}

TEST_F(TexturedBoxTest, EveryTriangleRunsClockwiseSeenFromOutside) {
    // Signs of the extents, and how the triangles run seen from outside:
    // an odd number of mirrorings turns the box inside out.
    const struct {
        float width, height, depth;
        int winding;
    } cases[] = {
        {20, 10, 10, 1},   {-20, 10, 10, -1}, {20, -10, 10, -1},   {20, 10, -10, -1},
        {-20, -10, 10, 1}, {20, -10, -10, 1}, {-20, -10, -10, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                     std::to_string(c.depth));
        const Vec centre = {3, -1, 7};
        for (const auto& t : Triangles(VerticesOf(centre, {c.width, c.height, c.depth}))) {
            // A point beyond the triangle's face, away from the centre.
            const Vec g = {(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3,
                           (t[0].z + t[1].z + t[2].z) / 3};
            const Vec outside = {2 * g.x - centre.x, 2 * g.y - centre.y, 2 * g.z - centre.z};
            EXPECT_EQ(Winding(t, outside), c.winding);
        }
    }
}

TEST_F(TexturedBoxTest, APanelOfExtentZeroShowsExactlyOneFaceFromEitherSide) {
    // Triangle indices of the faces: top 0-1, front 2-3, right 4-5, back 6-7,
    // left 8-9, bottom 10-11.
    const struct {
        const char* name;
        float width, height, depth;
        Vec eye;
        int face;
    } cases[] = {
        {"width 0 from +x", 0, 10, 10, {50, 1, 2}, 4},
        {"width 0 from -x", 0, 10, 10, {-50, 1, 2}, 8},
        {"depth 0 from -z", 20, 10, 0, {1, 2, -50}, 2},
        {"depth 0 from +z", 20, 10, 0, {1, 2, 50}, 6},
        {"height 0 from +y", 20, 0, 10, {1, 50, 2}, 0},
        {"height 0 from -y", 20, 0, 10, {1, -50, 2}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto triangles = Triangles(VerticesOf({0, 0, 0}, {c.width, c.height, c.depth}));
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE("triangle " + std::to_string(i));
            EXPECT_EQ(Winding(triangles[i], c.eye) == 1, i / 2 == c.face / 2);
        }
    }

    for (const auto& t : Triangles(VerticesOf({1, 2, 3}, {0, 0, 0})))
        for (Vec eye : {Vec{9, 8, 7}, Vec{-9, -8, -7}}) EXPECT_EQ(Winding(t, eye), 0);
}

TEST_F(TexturedBoxTest, DrawSetsItsStateAndDrawsThreeStrips) {
    const std::vector<std::string> strips = {"DrawPrimitive(5,0,2)", "DrawPrimitive(5,4,8)",
                                             "DrawPrimitive(5,14,2)"};
    TexturedBox box(&device);
    log.calls.clear();
    EXPECT_TRUE(box.Draw());
    std::vector<std::string> untextured = {"SetStreamSource(0,1,24)", "SetVertexShader(322)",
                                           "SetTextureStageState(0,1,1)"};
    untextured.insert(untextured.end(), strips.begin(), strips.end());
    EXPECT_EQ(log.calls, untextured);

    RecordingTexture* texture = new RecordingTexture(&log);
    box.texture = texture;
    log.calls.clear();
    EXPECT_TRUE(box.Draw());
    std::vector<std::string> textured = {"SetStreamSource(0,1,24)", "SetVertexShader(322)",
                                         "SetTexture(0,1)", "SetTextureStageState(0,1,2)"};
    textured.insert(textured.end(), strips.begin(), strips.end());
    EXPECT_EQ(log.calls, textured);
    box.texture->Release();
    box.texture = nullptr;
    delete texture;
}

TEST_F(TexturedBoxTest, AFailedLockKeepsTheNewFieldsAndTheOldBuffer) {
    TexturedBox box(&device);
    const std::vector<BYTE> before = device.buffers[0]->data;
    device.buffers[0]->lockResult = D3DERR_INVALIDCALL;
    log.calls.clear();

    EXPECT_TRUE(box.SetCentre(1, 2, 3));
    EXPECT_TRUE(box.SetDimensions(4, 5, 6));
    EXPECT_FALSE(box.RebuildVertices());
    EXPECT_EQ(box.centreX, 1);
    EXPECT_EQ(box.centreY, 2);
    EXPECT_EQ(box.centreZ, 3);
    EXPECT_EQ(box.width, 4);
    EXPECT_EQ(box.height, 5);
    EXPECT_EQ(box.depth, 6);
    EXPECT_EQ(device.buffers[0]->data, before);
    EXPECT_EQ(log.Matching("VertexBuffer::Lock").size(), 3u);
    EXPECT_TRUE(log.Matching("VertexBuffer::Unlock").empty());

    // Setting the same values again uploads again once the lock works.
    device.buffers[0]->lockResult = D3D_OK;
    EXPECT_TRUE(box.SetCentre(1, 2, 3));
    EXPECT_EQ(log.Matching("VertexBuffer::Unlock").size(), 1u);
    EXPECT_EQ(Uploaded(device)[0].x, -1.0f);  // centre 1, width 4
}

TEST_F(TexturedBoxTest, ABoxWithoutABufferNeverTouchesOne) {
    device.createVertexBufferResult = D3DERR_OUTOFVIDEOMEMORY;
    auto* box = new TexturedBox(&device);
    EXPECT_EQ(box->vertexBuffer, nullptr);
    EXPECT_EQ(box->AllocateVertexBuffer(), E_FAIL);  // not the device's own code
    EXPECT_FALSE(box->RebuildVertices());
    EXPECT_TRUE(box->SetCentre(1, 2, 3));
    EXPECT_TRUE(box->SetDimensions(4, 5, 6));
    EXPECT_EQ(box->centreZ, 3);
    EXPECT_EQ(box->depth, 6);
    EXPECT_TRUE(box->Draw());
    delete box;
    EXPECT_EQ(log.calls, std::vector<std::string>(2, "CreateVertexBuffer(432,0,322,0)"));
}

TEST_F(TexturedBoxTest, TexturesAreLoadedReplacedAndReleasedOnce) {
    ScratchDir dir;
    // A 1 × 1 24-bit bitmap.
    const unsigned char bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                   0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
    std::ofstream("wall.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp), sizeof bmp);

    auto* box = new TexturedBox(&device);
    EXPECT_FALSE(box->LoadTexture("missing.bmp"));
    EXPECT_EQ(box->texture, nullptr);

    ASSERT_TRUE(box->LoadTexture("wall.bmp"));
    ASSERT_TRUE(box->LoadTexture("wall.bmp"));
    ASSERT_EQ(device.textures.size(), 2u);
    EXPECT_EQ(device.textures[0]->references, 0u);  // the first, replaced
    EXPECT_EQ(box->texture, device.textures[1]);
    EXPECT_FALSE(box->LoadTexture("missing.bmp"));
    EXPECT_EQ(box->texture, device.textures[1]);

    log.calls.clear();
    delete box;
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Texture::Release", "VertexBuffer::Release"}));
    EXPECT_EQ(device.textures[1]->references, 0u);
    EXPECT_EQ(device.buffers[0]->references, 0u);
    EXPECT_FALSE(device.textures[0]->overReleased || device.textures[1]->overReleased);
}

}  // namespace
