// SPDX-License-Identifier: MIT
// The room drawn by the software device from the starting view: pixels
// chosen where the geometry says which box must show, with one-colour
// textures so that a textured box is told from an untextured one.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/application.h"
#include "platform/backend/frame_convert.h"
#include "platform/headless/headless.h"
#include "scene/textured_box.h"
#include "support/platform_reset.h"
#include "support/scratch_dir.h"
#include "support/test_window.h"

using test_support::ScratchDir;
using test_support::TestWindow;

namespace {

constexpr uint32_t kWallColour = 0x806040;
constexpr uint32_t kFloorColour = 0x30A030;

// An 8 × 8 24-bit BMP of one colour.
void WriteSolidBmp(const char* name, uint32_t rgb) {
    const int size = 8, rowBytes = size * 3, imageBytes = rowBytes * size;
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, 54 + imageBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, size);
    put32(22, size);
    header[26] = 1;   // planes
    header[28] = 24;  // bits per pixel
    put32(34, imageBytes);
    FILE* file = std::fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(header, 1, sizeof header, file);
    const uint8_t bgr[3] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)};
    for (int i = 0; i < size * size; ++i) std::fwrite(bgr, 1, 3, file);
    std::fclose(file);
}

class RoomRender : public ::testing::Test {
protected:
    test_support::PlatformReset platformReset;

    // Starts the program's graphics, renders `frames` frames, and returns the
    // last one as 0xRRGGBB pixels.
    std::vector<uint32_t> Render(Application& app, int frames = 1) {
        EXPECT_TRUE(app.Initialise(window.handle(), 800, 600));
        for (int i = 0; i < frames; ++i) app.RenderFrame();
        return platform::ToXrgb8888(platform::headless::LastFrame());
    }

    static uint32_t At(const std::vector<uint32_t>& image, int x, int y) {
        return image.at(y * 800 + x);
    }

    ScratchDir dir;
    TestWindow window;
};

// From the starting eye, with the projection's cot(pi/8) = 2.4142 spread over
// 300 rows each side of the centre, the far wall (z = 380) covers rows
// 279..325, the 1-unit gap under it shows nothing at row 326, and the floor
// covers everything from row 327 down. The left wall shows at the left edge
// near the horizon, where it runs from z = 322 to its far end.
TEST_F(RoomRender, StartViewShowsEachBoxWhereTheGeometryPutsIt) {
    WriteSolidBmp("1_2.bmp", kWallColour);
    WriteSolidBmp("11.bmp", kFloorColour);
    Application app;
    const std::vector<uint32_t> image = Render(app);

    EXPECT_EQ(At(image, 400, 100), 0u);  // above the walls: the clear colour
    EXPECT_EQ(At(image, 400, 280), kWallColour);
    EXPECT_EQ(At(image, 400, 300), kWallColour);
    EXPECT_EQ(At(image, 400, 325), kWallColour);
    EXPECT_EQ(At(image, 400, 326), 0u);
    EXPECT_EQ(At(image, 400, 327), kFloorColour);
    EXPECT_EQ(At(image, 10, 300), kWallColour);   // left wall
    EXPECT_EQ(At(image, 790, 300), kWallColour);  // right wall
    // The floor fills the lower part: nothing below row 340 is black.
    for (int y = 340; y < 600; y += 7)
        for (int x = 0; x < 800; x += 5) ASSERT_EQ(At(image, x, y), kFloorColour) << x << "," << y;
}

TEST_F(RoomRender, MissingFloorTextureLeavesItsVertexColours) {
    WriteSolidBmp("1_2.bmp", kWallColour);
    Application app;
    const std::vector<uint32_t> image = Render(app);
    EXPECT_EQ(At(image, 400, 300), kWallColour);
    for (const auto& [x, y] : {std::pair{100, 500}, {400, 400}, {700, 590}}) {
        const uint32_t floor = At(image, x, y);
        EXPECT_NE(floor, 0u);
        EXPECT_NE(floor, kFloorColour);
        EXPECT_NE(floor, kWallColour);
    }
}

TEST_F(RoomRender, WithoutTexturesEveryBoxShowsItsVertexColoursAndStartupSucceeds) {
    Application app;
    const std::vector<uint32_t> image = Render(app);
    EXPECT_NE(At(image, 400, 300), 0u);
    EXPECT_NE(At(image, 400, 300), kWallColour);
    EXPECT_NE(At(image, 400, 500), 0u);
    EXPECT_NE(app.floor, nullptr);
    EXPECT_EQ(app.floor->texture, nullptr);
}

TEST_F(RoomRender, WithoutADepthBufferTheFrameIsStillDrawn) {
    WriteSolidBmp("1_2.bmp", kWallColour);
    WriteSolidBmp("11.bmp", kFloorColour);
    platform::SimulatedPlatform simulated;
    simulated.depthFormats.emplace();  // no depth format at all
    platform::SimulatePlatform(simulated);
    Application app;
    const std::vector<uint32_t> image = Render(app, 3);
    // The far wall is drawn last, so it still stands over the floor.
    EXPECT_EQ(At(image, 400, 300), kWallColour);
    EXPECT_EQ(At(image, 400, 500), kFloorColour);
    EXPECT_EQ(app.frameCount, 3u);
}

}  // namespace
