// SPDX-License-Identifier: MIT
// The room's textures, drawn from seeded noise so that every run writes the
// same bytes: stone blocks for the walls, two-tone tiles for the floor, as
// 256 × 256 uncompressed 24-bit BMP files.
//
// Each texture is stretched once over its box: a wall of 500 × 25 (or
// 300 × 25) squeezes it 20:1, so the stone rows are tall and the blocks
// narrow in texture space; the floor of 300 × 500 stretches it 1.7:1 along
// the rows. Noise is made coarse along the stretched-thin axis for the same
// reason, so that grain looks round on the wall, not streaked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

struct Rgb {
    float r, g, b;
};

using Image = std::vector<Rgb>;  // kSize * kSize, top row first

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// In [0, 1).
float Random(uint32_t x, uint32_t y, uint32_t seed) {
    return (Hash(x, y, seed) >> 8) / 16777216.0f;
}

// Smooth value noise in [-1, 1] on a grid of cellW × cellH pixels.
float Noise(int x, int y, int cellW, int cellH, uint32_t seed) {
    const float fx = static_cast<float>(x) / cellW, fy = static_cast<float>(y) / cellH;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int cx, int cy) { return Random(cx, cy, seed) * 2 - 1; };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb Add(Rgb c, float d) { return {c.r + d, c.g + d, c.b + d}; }

// Walls: four courses of stone, 64 pixels (about 6 world units) tall, of
// blocks 8 to 14 pixels wide (16 to 27 units on the long walls), laid in
// bond, with a dark mortar bed between courses and thin joints.
Image MakeWall() {
    constexpr int kCourse = 64, kBed = 4;  // mortar: kBed pixels above and below each course
    const Rgb stone = {172, 158, 134}, mortar = {62, 58, 54};
    Image image(kSize * kSize);
    for (int course = 0; course < kSize / kCourse; ++course) {
        // Block edges along this course, from a seeded walk with a different
        // start on each course so that the joints never line up.
        std::vector<int> edges = {-static_cast<int>(Hash(course, 0, 7) % 9)};
        for (int i = 1; edges.back() < kSize; ++i)
            edges.push_back(edges.back() + 8 + 2 * static_cast<int>(Hash(course, i, 11) % 4));
        for (size_t block = 0; block + 1 < edges.size(); ++block) {
            const float tone = 0.72f + 0.48f * Random(course, block, 3);
            const float warmth = (Random(course, block, 5) - 0.5f) * 24;
            const Rgb base = {stone.r * tone + warmth, stone.g * tone, stone.b * tone - warmth};
            for (int y = course * kCourse; y < (course + 1) * kCourse; ++y) {
                const int inCourse = y - course * kCourse;
                for (int x = std::max(edges[block], 0); x < std::min(edges[block + 1], kSize);
                     ++x) {
                    Rgb c;
                    const bool bed = inCourse < kBed || inCourse >= kCourse - kBed;
                    const bool joint = x == edges[block];
                    if (bed || joint) {
                        c = Add(mortar, 10 * Noise(x, y, 2, 8, 17));
                    } else {
                        // Lit from above: a bright upper arris, a shaded lower one.
                        const int fromTop = inCourse - kBed,
                                  fromBottom = kCourse - kBed - 1 - inCourse;
                        float light = 0;
                        if (fromTop < 4) light += 26 - 6 * fromTop;
                        if (fromBottom < 5) light -= 34 - 6 * fromBottom;
                        if (x == edges[block] + 1) light += 10;
                        if (x == edges[block + 1] - 1) light -= 14;
                        const float grain = 14 * Noise(x, y, 2, 20, 23) + 7 * Noise(x, y, 1, 6, 29);
                        c = Add(base, light + grain);
                        // A few darker pits and weathered patches.
                        if (Noise(x, y, 3, 28, 31) > 0.55f) c = Scale(c, 0.86f);
                    }
                    image[y * kSize + x] = c;
                }
            }
        }
    }
    return image;
}

// Floor: 8 × 16 tiles (about 37 × 31 world units), alternating terracotta
// and cream like a chequerboard, with grey grout.
Image MakeFloor() {
    constexpr int kTileW = 32, kTileH = 16;
    const Rgb terracotta = {168, 86, 56}, cream = {214, 198, 164}, grout = {92, 88, 82};
    Image image(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int tx = x / kTileW, ty = y / kTileH;
            const int u = x % kTileW, v = y % kTileH;
            Rgb c;
            if (u < 2 || v < 1) {
                c = Add(grout, 8 * Noise(x, y, 3, 2, 41));
            } else {
                const Rgb base = (tx + ty) % 2 == 0 ? terracotta : cream;
                const float tone = 0.9f + 0.18f * Random(tx, ty, 43);
                c = Scale(base, tone);
                float light = 0;
                if (v == 1) light += 14;
                if (u == 2) light += 8;
                if (v == kTileH - 1) light -= 18;
                if (u == kTileW - 1) light -= 12;
                c = Add(c, light + 10 * Noise(x, y, 6, 4, 47) + 4 * Noise(x, y, 2, 1, 53));
            }
            image[y * kSize + x] = c;
        }
    return image;
}

uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Uncompressed 24-bit BMP, rows bottom-up as the format stores them.
bool WriteBmp(const std::string& path, const Image& image) {
    constexpr uint32_t kRowBytes = kSize * 3;  // already a multiple of 4
    std::vector<uint8_t> bytes(54 + kRowBytes * kSize, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLe(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    PutLe(bytes, 10, 54, 4);
    PutLe(bytes, 14, 40, 4);
    PutLe(bytes, 18, kSize, 4);
    PutLe(bytes, 22, kSize, 4);
    PutLe(bytes, 26, 1, 2);
    PutLe(bytes, 28, 24, 2);
    PutLe(bytes, 34, kRowBytes * kSize, 4);
    PutLe(bytes, 38, 2835, 4);  // 72 dpi
    PutLe(bytes, 42, 2835, 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgb& c = image[y * kSize + x];
            uint8_t* p = &bytes[54 + (kSize - 1 - y) * kRowBytes + x * 3];
            p[0] = Channel(c.b);
            p[1] = Channel(c.g);
            p[2] = Channel(c.r);
        }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "assets";
    bool ok = true;
    for (const auto& [name, image] : {std::pair{"1_2.bmp", MakeWall()}, {"11.bmp", MakeFloor()}}) {
        const std::string path = folder + "/" + name;
        if (!WriteBmp(path, image)) {
            std::fprintf(stderr, "make_textures: cannot write %s\n", path.c_str());
            ok = false;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    return ok ? 0 : 1;
}
