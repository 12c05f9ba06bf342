// SPDX-License-Identifier: MIT
// Seeds for the texture loader's fuzzer in the kinds that no file at hand
// has: JPEG (baseline, with and without chroma subsampling, and grey) and TGA
// (run-length coded or not, with alpha or not), each made from a small corner
// of the given pictures. Small, so that the fuzzer runs them fast.
//
// Usage: make_seeds OUTPUT_FOLDER PICTURE...
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 24;  // not a multiple of a JPEG block: edge blocks too

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4
};

bool Load(const char* path, Picture* picture) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path, &width, &height, &channels, 4);
    if (pixels == nullptr) return false;
    picture->width = std::min(width, kSide);
    picture->height = std::min(height, kSide);
    picture->rgba.resize(static_cast<size_t>(picture->width) * picture->height * 4);
    for (int y = 0; y < picture->height; ++y)
        std::copy_n(pixels + static_cast<size_t>(y) * width * 4, picture->width * 4,
                    picture->rgba.begin() + static_cast<std::ptrdiff_t>(y) * picture->width * 4);
    stbi_image_free(pixels);
    return true;
}

// The picture with `channels` of its four (1: grey, 3: RGB, 4: RGBA).
std::vector<unsigned char> Channels(const Picture& picture, int channels) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        if (channels == 1) {
            out.push_back(static_cast<unsigned char>(
                (picture.rgba[i] * 77 + picture.rgba[i + 1] * 150 + picture.rgba[i + 2] * 29) >>
                8));
            continue;
        }
        out.insert(out.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   picture.rgba.begin() + static_cast<std::ptrdiff_t>(i) + channels);
        if (channels == 4) out.back() = static_cast<unsigned char>(i * 37);  // some alpha
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_seeds OUTPUT_FOLDER PICTURE...\n");
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    for (int i = 2; i < argc; ++i) {
        Picture picture;
        if (!Load(argv[i], &picture)) {
            std::fprintf(stderr, "make_seeds: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string stem = folder + "/seed" + std::to_string(i - 1);
        const int w = picture.width, h = picture.height;
        const auto rgb = Channels(picture, 3), grey = Channels(picture, 1),
                   rgba = Channels(picture, 4);
        // stb_image_write subsamples the chroma at a quality of 90 or less.
        bool ok = stbi_write_jpg((stem + "-420.jpg").c_str(), w, h, 3, rgb.data(), 75) &&
                  stbi_write_jpg((stem + "-444.jpg").c_str(), w, h, 3, rgb.data(), 95) &&
                  stbi_write_jpg((stem + "-grey.jpg").c_str(), w, h, 1, grey.data(), 90);
        stbi_write_tga_with_rle = 1;
        ok = ok && stbi_write_tga((stem + "-rle.tga").c_str(), w, h, 4, rgba.data());
        stbi_write_tga_with_rle = 0;
        ok = ok && stbi_write_tga((stem + ".tga").c_str(), w, h, 3, rgb.data()) &&
             stbi_write_tga((stem + "-grey.tga").c_str(), w, h, 1, grey.data());
        if (!ok) {
            std::fprintf(stderr, "make_seeds: cannot write into %s\n", folder.c_str());
            return 1;
        }
        written += 6;
    }
    std::printf("make_seeds: %d seeds\n", written);
    return 0;
}
