// The pixel formats the device can render into and test depth with, and the
// packing of a 32-bit ARGB colour into each colour format.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace d3d8 {

// Colour formats a back buffer may have; 0 bytes for any other.
int ColourBytes(D3DFORMAT format);
bool IsBackBufferFormat(D3DFORMAT format);

// Depth formats the device implements: bits of integer depth, 0 for others.
int DepthBits(D3DFORMAT format);

// Layout of a 16-bit format: the top bits of each 8-bit channel, shifted.
struct Packed16Layout {
    int redBits, greenBits, blueBits;
    int redShift, greenShift, blueShift;
};
bool GetPacked16Layout(D3DFORMAT format, Packed16Layout* layout);

// One pixel of the format, in the low bytes (little-endian memory order).
uint32_t PackColour(D3DFORMAT format, D3DCOLOR colour);

}  // namespace d3d8
