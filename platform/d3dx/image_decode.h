// SPDX-License-Identifier: MIT
// Image file bytes to plain pixels, for the texture loader. The decoding
// itself is done by well-kept libraries; this file only decides what they
// are allowed to see.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

#include "platform/d3d8/raster_conventions.h"

namespace d3dx {

// The largest texture side the device accepts; anything bigger is refused
// from its header, before any pixel memory is allocated.
constexpr uint32_t kMaxImageSide = d3d8::kRaster.maxTextureSize;
// An uncompressed 32-bit image of the largest size, plus room for headers,
// palettes and colour profiles.
constexpr size_t kMaxImageFileBytes = size_t{kMaxImageSide} * kMaxImageSide * 4 + (4u << 20);

// A decoded picture, kept as its decoder left it (an SDL surface in the
// file's own pixel format, or stb_image's buffer turned into ARGB words in
// place), so that the only full-size copy made of it is the texture's.
struct DecodedImage {
    DecodedImage() = default;
    ~DecodedImage();
    DecodedImage(DecodedImage&& other) noexcept;
    DecodedImage& operator=(DecodedImage&& other) noexcept;

    // Writes the picture as ARGB words, rows top to bottom, `pitch` bytes
    // apart; false if that cannot be done (no picture, or no memory).
    bool CopyArgb(void* rows, size_t pitch) const;

    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;  // some pixel is not fully opaque
    SDL_Surface* surface = nullptr;
    uint32_t* words = nullptr;  // width * height, from stb_image
};

enum class ImageKind { Unknown, Bmp, Png, Jpeg, Tga };

// The kind and size an image claims in its header; false if the header is
// unreadable or claims a size of 0 or beyond kMaxImageSide.
bool ReadImageHeader(const uint8_t* data, size_t size, ImageKind* kind, uint32_t* width,
                     uint32_t* height);

// Decodes BMP (every common form, OS/2 headers included), PNG, JPEG and TGA.
// False, with *image untouched, for anything it refuses or cannot decode.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* image);

// The same with stb_image alone, the decoder compiled into the program. It
// is DecodeImage where SDL2_image is not there (Windows); every build has it,
// so that it is tested everywhere. stb_image refuses the BMP forms with run
// lengths, and those with a palette before 16- or 24-bit pixels.
bool DecodeImageBuiltIn(const uint8_t* data, size_t size, DecodedImage* image);

}  // namespace d3dx
