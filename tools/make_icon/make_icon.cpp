// SPDX-License-Identifier: MIT
// The program's icon: a view into the room as the walk-through opens it, a
// band of stone wall under a dark sky and a floor of red and cream tiles
// running to the horizon, on a square with rounded corners.
//
// Each pixel is the mean of 8 × 8 samples of the picture, worked out from its
// geometry, so that every size is drawn for itself (no scaling) and every run
// writes the same bytes. Writes tarvisk-N.png for each size and tarvisk.ico,
// which holds the 16, 32, 48 and 256 pixel pictures as PNG (Windows Vista on).
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kSky{0.05f, 0.06f, 0.09f, 1};
constexpr Rgba kMortar{0.33f, 0.31f, 0.29f, 1};
constexpr Rgba kStones[] = {
    {0.80f, 0.72f, 0.58f, 1}, {0.66f, 0.66f, 0.62f, 1}, {0.75f, 0.62f, 0.47f, 1},
    {0.58f, 0.60f, 0.60f, 1}, {0.84f, 0.79f, 0.68f, 1},
};
constexpr Rgba kTileRed{0.72f, 0.30f, 0.19f, 1};
constexpr Rgba kTileCream{0.90f, 0.84f, 0.68f, 1};
constexpr Rgba kGrout{0.30f, 0.28f, 0.26f, 1};

// Where the wall's band runs, in the icon's height from the top (0 to 1).
constexpr float kWallTop = 0.34f;
constexpr float kHorizon = 0.56f;

float Fraction(float x) { return x - std::floor(x); }

// The picture at (x, y), both in [0, 1) from the top left.
Rgba Sample(float x, float y) {
    // Rounded square: a corner radius of a fifth of the side.
    constexpr float kRadius = 0.2f;
    const float cx = std::clamp(x, kRadius, 1 - kRadius), cy = std::clamp(y, kRadius, 1 - kRadius);
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > kRadius * kRadius) return {0, 0, 0, 0};

    if (y < kWallTop) return kSky;
    if (y < kHorizon) {
        // Three courses of stone laid in bond, the mortar a thin line.
        const float course = (y - kWallTop) / (kHorizon - kWallTop) * 3;
        const int row = static_cast<int>(course);
        const float along = x * 4.5f + (row % 2) * 0.5f;
        if (Fraction(course) < 0.16f || Fraction(along) < 0.07f) return kMortar;
        return kStones[(static_cast<int>(along) * 3 + row * 2) % 5];
    }
    // The floor seen from an eye above it: depth grows towards the horizon.
    const float depth = 0.5f / (y - kHorizon + 0.02f);
    const float across = (x - 0.5f) * depth * 1.1f + 0.5f;
    const float ahead = depth * 0.4f;
    const bool red =
        (static_cast<int>(std::floor(across)) + static_cast<int>(std::floor(ahead))) % 2;
    const Rgba tile = Fraction(across) < 0.08f || Fraction(ahead) < 0.08f ? kGrout
                      : red                                               ? kTileRed
                                                                          : kTileCream;
    // Far tiles fade into the floor's mean colour rather than into noise.
    const float far = std::clamp((depth - 2.5f) / 8, 0.0f, 1.0f);
    const Rgba mean{0.74f, 0.54f, 0.41f, 1};
    return {tile.r + (mean.r - tile.r) * far, tile.g + (mean.g - tile.g) * far,
            tile.b + (mean.b - tile.b) * far, 1};
}

// One size of the icon, RGBA with straight alpha, top row first.
std::vector<unsigned char> Draw(int size) {
    constexpr int kSamples = 8;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c = Sample((px + (sx + 0.5f) / kSamples) / size,
                                          (py + (sy + 0.5f) / kSamples) / size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (kSamples * kSamples));
        }
    return pixels;
}

std::vector<unsigned char> Png(int size) {
    const std::vector<unsigned char> pixels = Draw(size);
    std::vector<unsigned char> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int length) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(context);
            bytes->insert(bytes->end(), static_cast<unsigned char*>(data),
                          static_cast<unsigned char*>(data) + length);
        },
        &png, size, size, 4, pixels.data(), size * 4);
    return png;
}

void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// An icon file: a header, one 16-byte entry per picture, then the pictures.
std::vector<unsigned char> Ico(
    const std::vector<std::pair<int, std::vector<unsigned char>>>& pngs) {
    std::vector<unsigned char> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<unsigned>(pngs.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pngs.size());
    for (const auto& [size, png] : pngs) {
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));  // 0 means 256
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        Put16(out, 1);     // colour planes
        Put16(out, 32);    // bits per pixel
        Put32(out, static_cast<uint32_t>(png.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(png.size());
    }
    for (const auto& entry : pngs) out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}

bool Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "assets/icon";
    bool ok = true;
    std::vector<std::pair<int, std::vector<unsigned char>>> inIco;
    const auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = folder + "/" + name;
        if (!Write(path, bytes)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
            ok = false;
        }
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        std::vector<unsigned char> png = Png(size);
        write("tarvisk-" + std::to_string(size) + ".png", png);
        if (size == 16 || size == 32 || size == 48 || size == 256)
            inIco.emplace_back(size, std::move(png));
    }
    write("tarvisk.ico", Ico(inIco));
    return ok ? 0 : 1;
}
