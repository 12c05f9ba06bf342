// SPDX-License-Identifier: MIT
#include "platform/backend/pixel_formats.h"

namespace platform {
namespace {

// Every format the device renders into, and so every format a presented
// frame has. The 32-bit formats keep the written alpha in their top byte,
// X8R8G8B8's unused byte included.
// clang-format off
constexpr PixelFormat kFormats[] = {
    // format          bytes  alpha     red       green    blue
    {D3DFMT_X8R8G8B8,  4,     {8, 24},  {8, 16},  {8, 8},  {8, 0}},
    {D3DFMT_A8R8G8B8,  4,     {8, 24},  {8, 16},  {8, 8},  {8, 0}},
    {D3DFMT_R8G8B8,    3,     {0, 0},   {8, 16},  {8, 8},  {8, 0}},
    {D3DFMT_R5G6B5,    2,     {0, 0},   {5, 11},  {6, 5},  {5, 0}},
    {D3DFMT_X1R5G5B5,  2,     {0, 0},   {5, 10},  {5, 5},  {5, 0}},
    {D3DFMT_X4R4G4B4,  2,     {0, 0},   {4, 8},   {4, 4},  {4, 0}},
};
// clang-format on

// The channel's top bits, from its 8 bits at `from` in the colour.
uint32_t PackChannel(D3DCOLOR colour, int from, ChannelBits channel) {
    if (channel.bits == 0) return 0;
    return ((colour >> from) & 0xFFu) >> (8 - channel.bits) << channel.shift;
}

uint32_t Widen(uint32_t pixel, ChannelBits channel) {
    uint32_t value = (pixel >> channel.shift) & ((1u << channel.bits) - 1);
    value <<= 8 - channel.bits;
    return value | value >> channel.bits;
}

}  // namespace

const PixelFormat* FindPixelFormat(D3DFORMAT format) {
    for (const PixelFormat& entry : kFormats)
        if (entry.format == format) return &entry;
    return nullptr;
}

uint32_t Pack(const PixelFormat& f, D3DCOLOR colour) {
    return PackChannel(colour, 24, f.alpha) | PackChannel(colour, 16, f.red) |
           PackChannel(colour, 8, f.green) | PackChannel(colour, 0, f.blue);
}

uint32_t UnpackXrgb(const PixelFormat& f, uint32_t pixel) {
    return Widen(pixel, f.red) << 16 | Widen(pixel, f.green) << 8 | Widen(pixel, f.blue);
}

}  // namespace platform
