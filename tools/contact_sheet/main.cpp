// SPDX-License-Identifier: MIT
// tarvisk-sheet: lays pictures of one size out as one PNG, a quarter of
// their size each (every 4 × 4 block averaged), six to a row, left to right
// in the order given, on a dark grey ground.
//   tarvisk-sheet OUT.png IN.png...
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 6;
constexpr int kShrink = 4;
// The gap runs around the outer edge as well as between tiles, so n tiles in a line need n + 1
// gaps.
constexpr int kGap = 4;
constexpr unsigned char kGround = 32;
constexpr int kLargestSide = 16384;  // no picture of ours comes near; a limit on bad input

struct Picture {
    int width = 0, height = 0;
    // The pixels come from stb_image's allocator, so they go back through stbi_image_free rather
    // than delete.
    std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, stbi_image_free};
};

bool Load(const char* path, Picture* picture) {
    int channels = 0;
    // Only the header is read here, so a picture over the limit is refused before memory is taken
    // for its pixels.
    if (!stbi_info(path, &picture->width, &picture->height, &channels) ||
        picture->width > kLargestSide || picture->height > kLargestSide)
        return false;
    // The final 3 makes stb_image convert to RGB whatever the file holds, which the 3-byte steps
    // in main rely on.
    picture->rgb.reset(stbi_load(path, &picture->width, &picture->height, &channels, 3));
    return picture->rgb != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // At least one input is required, so pictures[0] exists for the size check and the tile size
    // below.
    if (argc < 3) {
        std::fputs("usage: tarvisk-sheet OUT.png IN.png...\n", stderr);
        return 2;
    }
    const int count = argc - 2;
    std::vector<Picture> pictures(count);
    for (int i = 0; i < count; ++i) {
        const char* path = argv[i + 2];
        if (!Load(path, &pictures[i])) {
            std::fprintf(stderr, "tarvisk-sheet: cannot read %s as a picture\n", path);
            return 1;
        }
        if (pictures[i].width != pictures[0].width || pictures[i].height != pictures[0].height) {
            std::fprintf(stderr, "tarvisk-sheet: %s is not the size of %s\n", path, argv[2]);
            return 1;
        }
    }

    // Whole division drops the remainder: a picture 103 pixels wide gives a tile of 25, and its
    // last 3 columns are never read.
    const int tileWidth = pictures[0].width / kShrink, tileHeight = pictures[0].height / kShrink;
    if (tileWidth == 0 || tileHeight == 0) {
        std::fprintf(stderr, "tarvisk-sheet: the pictures are too small\n");
        return 1;
    }
    const int columns = count < kColumns ? count : kColumns;
    // Rounds up so that a part-filled row still gets its space: 7 pictures give (7 + 5) / 6 = 2
    // rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const int width = kGap + columns * (tileWidth + kGap);
    const int height = kGap + rows * (tileHeight + kGap);
    // Filling with the ground first leaves the gaps and any empty places in the last row already
    // painted. The cast makes the product size_t, not int.
    std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 3, kGround);

    for (int i = 0; i < count; ++i) {
        const Picture& picture = pictures[i];
        // Picture 7, counted from 0, falls in column 1 of row 1; with tiles 100 wide its left edge
        // is 4 + 1 × 104 = 108.
        const int left = kGap + (i % kColumns) * (tileWidth + kGap);
        const int top = kGap + (i / kColumns) * (tileHeight + kGap);
        for (int y = 0; y < tileHeight; ++y)
            for (int x = 0; x < tileWidth; ++x)
                for (int channel = 0; channel < 3; ++channel) {
                    // Sixteen samples of at most 255 sum to 4080 at most; the division by 16
                    // rounds down.
                    int sum = 0;
                    for (int dy = 0; dy < kShrink; ++dy)
                        for (int dx = 0; dx < kShrink; ++dx)
                            sum += picture.rgb.get()[((static_cast<size_t>(y) * kShrink + dy) *
                                                          picture.width +
                                                      x * kShrink + dx) *
                                                         3 +
                                                     channel];
                    sheet[((static_cast<size_t>(top) + y) * width + left + x) * 3 + channel] =
                        static_cast<unsigned char>(sum / (kShrink * kShrink));
                }
    }
    if (!stbi_write_png(argv[1], width, height, 3, sheet.data(), width * 3)) {
        std::fprintf(stderr, "tarvisk-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
