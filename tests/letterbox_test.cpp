// SPDX-License-Identifier: MIT
// Where a frame goes on an output of another size.
#include <gtest/gtest.h>

#include "platform/backend/letterbox.h"

namespace {

using platform::Letterbox;
using platform::PixelBox;

}  // namespace

namespace platform {
void PrintTo(const PixelBox& box, std::ostream* out) {
    *out << box.width << "x" << box.height << " at " << box.x << "," << box.y;
}
}  // namespace platform

namespace {

TEST(Letterbox, LargestCentredBoxOfTheFramesShape) {
    const struct {
        int outputWidth, outputHeight, frameWidth, frameHeight;
        PixelBox box;
    } cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},        // the same size: no bars
        {1920, 1080, 800, 600, {240, 0, 1440, 1080}},  // wide: bars at the sides
        {1280, 1024, 800, 600, {0, 32, 1280, 960}},    // tall: bars above and below
        {1366, 768, 800, 600, {171, 0, 1024, 768}},    // odd bars: the extra pixel on the right
        {1, 1000, 800, 600, {0, 500, 1, 0}},           // too narrow for a row: nothing shows
        {0, 0, 800, 600, {0, 0, 0, 0}},                // no output
        {-5, 600, 800, 600, {0, 300, 0, 0}},
        {800, 600, 0, 600, {0, 0, 800, 600}},  // no frame: the whole output
        // Far beyond 32 bits when cross-multiplied.
        {2000000000, 1500000000, 4, 3, {0, 0, 2000000000, 1500000000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Letterbox(c.outputWidth, c.outputHeight, c.frameWidth, c.frameHeight), c.box)
            << c.outputWidth << "x" << c.outputHeight << " for " << c.frameWidth << "x"
            << c.frameHeight;
}

}  // namespace
