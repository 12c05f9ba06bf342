// SPDX-License-Identifier: MIT
#include "platform/d3dx/image_decode.h"

#if TARVISK_HAVE_SDL_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/d3dx/jpeg_tables.h"
#include "platform/d3dx/stb_block_limit.h"

namespace d3dx {

namespace {

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool FitsDevice(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// The BMP header is read here only to refuse: the libraries allocate from
// the claimed size before they look at the pixels, and one of them pads a
// short file instead of refusing it.
bool BmpSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height) {
    if (size < 26) return false;
    const uint32_t infoSize = Le32(data + 14);
    uint32_t bitsPerPixel = 0, compression = 0;
    if (infoSize == 12) {  // OS/2 1.x: unsigned 16-bit sides
        *width = Le16(data + 18);
        *height = Le16(data + 20);
        bitsPerPixel = Le16(data + 24);
    } else if (infoSize >= 16 && size >= 30) {
        *width = static_cast<int32_t>(Le32(data + 18));
        const int64_t signedHeight = static_cast<int32_t>(Le32(data + 22));
        *height = signedHeight < 0 ? -signedHeight : signedHeight;  // negative: top-down
        bitsPerPixel = Le16(data + 28);
        if (infoSize >= 20 && size >= 34) compression = Le32(data + 30);
    } else {
        return false;
    }
    if (!FitsDevice(*width, *height)) return false;

    // Uncompressed rows (plain or bit fields; 3 is a compression on OS/2 2.x)
    // have a known size: a file shorter than its rows is truncated.
    const bool uncompressed =
        compression == 0 || (infoSize != 64 && (compression == 3 || compression == 6));
    if (uncompressed && bitsPerPixel > 0 && bitsPerPixel <= 64) {
        const uint64_t rowBytes = (static_cast<uint64_t>(*width) * bitsPerPixel + 31) / 32 * 4;
        if (size < uint64_t{Le32(data + 10)} + rowBytes * static_cast<uint64_t>(*height))
            return false;
    }
    return true;
}

// Besides the size, every chunk up to IEND must lie inside the file:
// SDL_image's PNG reader ignores short reads, and libpng asked to read past
// the end parses stale bytes for ever.
bool PngSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    *width = Be32(data + 16);
    *height = Be32(data + 20);
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = Be32(data + at);
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t{length};
    }
    return false;
}

bool TgaSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height) {
    if (size < 18) return false;
    *width = Le16(data + 12);
    *height = Le16(data + 14);
    return true;
}

// What the fallback decoder would produce, read without decoding. Every
// call of stb_image on a file comes after this one, so the file is refused
// here when stb_image would take it for a JPEG whose tables it would write
// past or use unset (jpeg_tables.h).
bool StbSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height) {
    if (!JpegTablesSound(data, size)) return false;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) return false;
    *width = w;
    *height = h < 0 ? -int64_t{h} : h;  // a top-down BMP's height, as its header has it
    return true;
}

#if TARVISK_HAVE_SDL_IMAGE
// Whether SDL_ConvertPixels can turn the surface into ARGB words on its
// own, opaque: no alpha channel, no palette (which may carry alpha) and no
// colour key (which marks pixels transparent).
bool PlainOpaque(SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return surface->format->Amask == 0 && !SDL_ISPIXELFORMAT_INDEXED(format) &&
           !SDL_ISPIXELFORMAT_FOURCC(format) && !SDL_HasColorKey(surface);
}

// Whether some pixel of an ARGB8888 surface is not fully opaque; false if
// the surface cannot be read.
bool AnyTransparent(SDL_Surface* argb, bool* found) {
    if (SDL_LockSurface(argb) != 0) return false;
    *found = false;
    for (int y = 0; y < argb->h && !*found; ++y) {
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch;
        for (int x = 0; x < argb->w && !*found; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + size_t(x) * 4, 4);
            *found = (pixel >> 24) != 0xFF;
        }
    }
    SDL_UnlockSurface(argb);
    return true;
}

bool DecodeWithSdl(const uint8_t* data, size_t size, const char* type, DecodedImage* image) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) return false;
    // The type is named so that only the reader whose header was checked
    // ever runs: content sniffing could pick another one.
    SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, type);
    if (loaded == nullptr) return false;
    if (loaded->w <= 0 || loaded->h <= 0) {
        SDL_FreeSurface(loaded);
        return false;
    }
    bool hasAlpha = false;
    if (!PlainOpaque(loaded)) {
        // Alpha, palettes and colour keys are SDL's own to resolve.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (argb == nullptr || !AnyTransparent(argb, &hasAlpha)) {
            SDL_FreeSurface(argb);
            return false;
        }
        loaded = argb;
    }
    image->width = static_cast<uint32_t>(loaded->w);
    image->height = static_cast<uint32_t>(loaded->h);
    image->hasAlpha = hasAlpha;
    image->surface = loaded;
    return true;
}

#endif

// The largest block stb_image may take for a PNG, or 0 to refuse it
// unread. Deflate expands at most 1032-fold, so compressed data too short for
// the raw rows the header claims cannot be a whole image. A whole one takes
// no block beyond twice its raw rows (an interlaced image grows the inflate
// buffer once), 8 bytes a pixel for the picture (16-bit channels) and twice
// the compressed data; a stream that inflates beyond that is refused there.
size_t PngBlockLimit(const uint8_t* data, size_t size) {
    if (size < 29) return 0;
    const uint64_t width = Be32(data + 16), height = Be32(data + 20);
    const uint32_t depth = data[24], colourType = data[25];
    const bool interlaced = data[28] != 0;
    static constexpr uint32_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    if (colourType > 6 || kChannels[colourType] == 0 || depth == 0 || depth > 16) return 0;
    const uint64_t bitsPerPixel = uint64_t{kChannels[colourType]} * depth;

    // The filter byte and packed pixels of every row (of every pass).
    auto rows = [bitsPerPixel](uint64_t w, uint64_t h) -> uint64_t {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    static constexpr struct {
        uint32_t x, y, dx, dy;
    } kPasses[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t raw = 0;
    if (!interlaced) {
        raw = rows(width, height);
    } else {
        for (const auto& p : kPasses)
            raw += rows((width + p.dx - 1 - p.x) / p.dx, (height + p.dy - 1 - p.y) / p.dy);
    }

    uint64_t compressed = 0;
    for (size_t at = 8; size - at >= 12;) {
        const uint32_t length = Be32(data + at);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) compressed += length;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + size_t{length};
    }
    if (raw > 1032 * compressed + 64) return 0;
    return static_cast<size_t>(std::max({2 * raw, width * height * 8, 2 * compressed + 65536}));
}

bool DecodeWithStb(const uint8_t* data, size_t size, DecodedImage* image) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (rgba == nullptr) return false;
    image->width = static_cast<uint32_t>(w);
    image->height = static_cast<uint32_t>(h);
    // RGBA bytes become ARGB words where they lie: four bytes each way.
    const size_t count = size_t{image->width} * image->height;
    for (size_t i = 0; i < count; ++i) {
        stbi_uc* p = rgba + i * 4;
        const uint32_t alpha = p[3];
        const uint32_t pixel = (alpha << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
        std::memcpy(p, &pixel, 4);
        image->hasAlpha = image->hasAlpha || alpha != 0xFF;
    }
    image->words = reinterpret_cast<uint32_t*>(rgba);
    return true;
}

}  // namespace

bool ReadImageHeader(const uint8_t* data, size_t size, ImageKind* kind, uint32_t* width,
                     uint32_t* height) {
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr || size == 0 || size > kMaxImageFileBytes) return false;

    ImageKind found = ImageKind::Unknown;
    int64_t w = 0, h = 0;
    bool readable = false;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        found = ImageKind::Bmp;
        readable = BmpSize(data, size, &w, &h);
    } else if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
        found = ImageKind::Png;
        readable = PngSize(data, size, &w, &h);
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        found = ImageKind::Jpeg;
        readable = StbSize(data, size, &w, &h);
    } else {
        // TGA has no signature: take it only when its own header and the
        // library's reading of the file agree on the size.
        int64_t stbW = 0, stbH = 0;
        found = ImageKind::Tga;
        readable = TgaSize(data, size, &w, &h) && StbSize(data, size, &stbW, &stbH) && stbW == w &&
                   stbH == h;
    }
    if (!readable || !FitsDevice(w, h)) return false;
    *kind = found;
    *width = static_cast<uint32_t>(w);
    *height = static_cast<uint32_t>(h);
    return true;
}

namespace {

// stb_image, asked only when it reports the size checked from the header,
// so that its allocation is bounded by that check.
bool DecodeWithStbAt(const uint8_t* data, size_t size, uint32_t width, uint32_t height,
                     DecodedImage* image) {
    int64_t stbW = 0, stbH = 0;
    return StbSize(data, size, &stbW, &stbH) && stbW == width && stbH == height &&
           DecodeWithStb(data, size, image);
}

// The decoded picture, if it has the header's size.
bool Accept(DecodedImage&& decoded, uint32_t width, uint32_t height, DecodedImage* image) {
    if (decoded.width != width || decoded.height != height) return false;
    *image = std::move(decoded);
    return true;
}

}  // namespace

bool DecodeImageBuiltIn(const uint8_t* data, size_t size, DecodedImage* image) {
    ImageKind kind = ImageKind::Unknown;
    uint32_t width = 0, height = 0;
    if (image == nullptr || !ReadImageHeader(data, size, &kind, &width, &height)) return false;

    DecodedImage decoded;
    bool ok = false;
    if (kind == ImageKind::Png) {
        const size_t limit = PngBlockLimit(data, size);
        const StbBlockLimit bounded(limit);
        ok = limit != 0 && DecodeWithStbAt(data, size, width, height, &decoded);
    } else {
        ok = DecodeWithStbAt(data, size, width, height, &decoded);
    }
    return ok && Accept(std::move(decoded), width, height, image);
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* image) {
#if TARVISK_HAVE_SDL_IMAGE
    ImageKind kind = ImageKind::Unknown;
    uint32_t width = 0, height = 0;
    if (image == nullptr || !ReadImageHeader(data, size, &kind, &width, &height)) return false;

    // BMP: SDL_image reads more of its common forms; stb_image reads a few
    // that SDL_image refuses (e.g. 32-bit bit fields in an unusual order).
    // PNG: SDL_image (libpng inflates row by row). JPEG and TGA: stb_image.
    DecodedImage decoded;
    bool ok = false;
    if (kind == ImageKind::Bmp || kind == ImageKind::Png)
        ok = DecodeWithSdl(data, size, kind == ImageKind::Bmp ? "BMP" : "PNG", &decoded);
    if (!ok && kind != ImageKind::Png) ok = DecodeWithStbAt(data, size, width, height, &decoded);
    return ok && Accept(std::move(decoded), width, height, image);
#else
    return DecodeImageBuiltIn(data, size, image);
#endif
}

DecodedImage::~DecodedImage() {
#if TARVISK_HAVE_SDL_IMAGE
    if (surface != nullptr) SDL_FreeSurface(surface);
#endif
    if (words != nullptr) stbi_image_free(words);
}

DecodedImage::DecodedImage(DecodedImage&& other) noexcept { *this = std::move(other); }

DecodedImage& DecodedImage::operator=(DecodedImage&& other) noexcept {
    if (this == &other) return *this;
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(hasAlpha, other.hasAlpha);
    std::swap(surface, other.surface);
    std::swap(words, other.words);
    return *this;
}

bool DecodedImage::CopyArgb(void* rows, size_t pitch) const {
    const size_t rowBytes = size_t{width} * 4;
    if (rows == nullptr || pitch < rowBytes || pitch > INT_MAX) return false;
    if (words != nullptr) {
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(rows) + size_t{y} * pitch, words + size_t{y} * width,
                        rowBytes);
        return true;
    }
#if TARVISK_HAVE_SDL_IMAGE
    if (surface == nullptr || SDL_LockSurface(surface) != 0) return false;
    const bool converted =
        SDL_ConvertPixels(static_cast<int>(width), static_cast<int>(height),
                          surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, rows, static_cast<int>(pitch)) == 0;
    SDL_UnlockSurface(surface);
    return converted;
#else
    return false;  // only SDL_image leaves a surface
#endif
}

}  // namespace d3dx
