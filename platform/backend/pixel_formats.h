// SPDX-License-Identifier: MIT
// The colour formats of back buffers, and so of presented frames, in one
// table: bytes per pixel and where each channel's bits sit. The device packs
// colours by it; the backends unpack frames by it.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace platform {

struct ChannelBits {
    int bits;   // 0: the format has no such channel
    int shift;  // of the channel's lowest bit in the pixel
};

struct PixelFormat {
    D3DFORMAT format;
    int bytes;  // per pixel, stored little-endian
    ChannelBits alpha, red, green, blue;
};

// Null for a format the device does not render into (a back buffer cannot
// have it).
const PixelFormat* FindPixelFormat(D3DFORMAT format);

// A 32-bit ARGB colour as one pixel of the format, in the low bytes: the top
// bits of each channel the format has.
uint32_t Pack(const PixelFormat& format, D3DCOLOR colour);

// One pixel as 0x00RRGGBB, each channel widened to 8 bits by repeating its
// high bits (so 5-bit 31 is 255, not 248).
uint32_t UnpackXrgb(const PixelFormat& format, uint32_t pixel);

}  // namespace platform
