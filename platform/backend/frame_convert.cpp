#include "platform/backend/frame_convert.h"

#include <cstring>

namespace platform {
namespace {

// Widens an n-bit channel to 8 bits by repeating its high bits.
uint32_t Widen(uint32_t value, int bits) {
    value <<= (8 - bits);
    return value | (value >> bits);
}

uint32_t ToXrgb(D3DFORMAT format, const uint8_t* p) {
    uint16_t w;
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v & 0x00FFFFFF;
        }
        case D3DFMT_R8G8B8:  // stored B, G, R
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        case D3DFMT_R5G6B5:
            std::memcpy(&w, p, 2);
            return Widen((w >> 11) & 31, 5) << 16 | Widen((w >> 5) & 63, 6) << 8 | Widen(w & 31, 5);
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            std::memcpy(&w, p, 2);
            return Widen((w >> 10) & 31, 5) << 16 | Widen((w >> 5) & 31, 5) << 8 | Widen(w & 31, 5);
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A4R4G4B4:
            std::memcpy(&w, p, 2);
            return Widen((w >> 8) & 15, 4) << 16 | Widen((w >> 4) & 15, 4) << 8 | Widen(w & 15, 4);
        default: return 0;
    }
}

}  // namespace

int BytesPerPixel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8: return 4;
        case D3DFMT_R8G8B8: return 3;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A4R4G4B4: return 2;
        default: return 0;
    }
}

std::vector<uint32_t> ToXrgb8888(const FrameImage& frame) {
    std::vector<uint32_t> pixels(static_cast<size_t>(frame.width) * frame.height);
    const int size = BytesPerPixel(frame.format);
    if (size == 0 || frame.pixels == nullptr) return pixels;
    const auto* base = static_cast<const uint8_t*>(frame.pixels);
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* row = base + static_cast<ptrdiff_t>(y) * frame.pitch;
        uint32_t* out = &pixels[static_cast<size_t>(y) * frame.width];
        for (int x = 0; x < frame.width; ++x) out[x] = ToXrgb(frame.format, row + x * size);
    }
    return pixels;
}

}  // namespace platform
