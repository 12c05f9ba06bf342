// SPDX-License-Identifier: MIT
#include "platform/d3d8/formats.h"

#include "platform/backend/pixel_formats.h"

namespace d3d8 {

// Answers which formats the device can use: colour formats by a lookup in the shared table, depth
// formats by a fixed switch.
bool IsBackBufferFormat(D3DFORMAT format) { return platform::FindPixelFormat(format) != nullptr; }

int DepthBits(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16: return 16;
        case D3DFMT_D24X8: return 24;
        case D3DFMT_D32: return 32;
        default: return 0;
    }
}

}  // namespace d3d8
