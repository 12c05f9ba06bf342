#include "platform/d3d8/formats.h"

namespace d3d8 {

int ColourBytes(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8: return 4;
        case D3DFMT_R8G8B8: return 3;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_X4R4G4B4: return 2;
        default: return 0;
    }
}

bool IsBackBufferFormat(D3DFORMAT format) { return ColourBytes(format) != 0; }

int DepthBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16: return 16;
        case D3DFMT_D24X8: return 24;
        case D3DFMT_D32: return 32;
        default: return 0;
    }
}

bool GetPacked16Layout(D3DFORMAT format, Packed16Layout* layout) {
    switch (format) {
        case D3DFMT_R5G6B5: *layout = {5, 6, 5, 11, 5, 0}; return true;
        case D3DFMT_X1R5G5B5: *layout = {5, 5, 5, 10, 5, 0}; return true;
        case D3DFMT_X4R4G4B4: *layout = {4, 4, 4, 8, 4, 0}; return true;
        default: return false;
    }
}

uint32_t PackColour(D3DFORMAT format, D3DCOLOR colour) {
    Packed16Layout layout;
    if (GetPacked16Layout(format, &layout)) {
        const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
        return (r >> (8 - layout.redBits)) << layout.redShift |
               (g >> (8 - layout.greenBits)) << layout.greenShift |
               (b >> (8 - layout.blueBits)) << layout.blueShift;
    }
    if (format == D3DFMT_R8G8B8) return colour & 0x00FFFFFF;
    return colour;
}

}  // namespace d3d8
