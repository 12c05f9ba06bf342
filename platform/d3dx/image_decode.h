// Image file bytes to plain pixels, for the texture loader. The decoding
// itself is done by well-kept libraries; this file only decides what they
// are allowed to see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d8/raster_conventions.h"

namespace d3dx {

// The largest texture side the device accepts; anything bigger is refused
// from its header, before any pixel memory is allocated.
constexpr uint32_t kMaxImageSide = d3d8::kRaster.maxTextureSize;
// An uncompressed 32-bit image of the largest size, plus room for headers,
// palettes and colour profiles.
constexpr size_t kMaxImageFileBytes = size_t{kMaxImageSide} * kMaxImageSide * 4 + (4u << 20);

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;         // some pixel is not fully opaque
    std::vector<uint32_t> pixels;  // ARGB words, rows top to bottom, width * height
};

enum class ImageKind { Unknown, Bmp, Png, Jpeg, Tga };

// The kind and size an image claims in its header; false if the header is
// unreadable or claims a size of 0 or beyond kMaxImageSide.
bool ReadImageHeader(const uint8_t* data, size_t size, ImageKind* kind, uint32_t* width,
                     uint32_t* height);

// Decodes BMP (every common form, OS/2 headers included), PNG, JPEG and TGA.
// False, with *image untouched, for anything it refuses or cannot decode.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* image);

}  // namespace d3dx
