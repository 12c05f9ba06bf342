// SPDX-License-Identifier: MIT
#include "platform/backend/frame_convert.h"

#include <cstring>

#include "platform/backend/pixel_formats.h"

namespace platform {

// Looks up a format's description and uses it both for the size of a pixel and for unpacking a
// frame, row by row, into 32-bit pixels.
int BytesPerPixel(D3DFORMAT format) {
    const PixelFormat* found = FindPixelFormat(format);
    return found != nullptr ? found->bytes : 0;
}

std::vector<uint32_t> ToXrgb8888(const FrameImage& frame) {
    std::vector<uint32_t> pixels(static_cast<size_t>(frame.width) * frame.height);
    const PixelFormat* format = FindPixelFormat(frame.format);
    // An unknown format or a frame without pixels gives a full-size picture of zeros, not an empty
    // vector.
    if (format == nullptr || frame.pixels == nullptr) return pixels;
    const int size = format->bytes;
    const auto* base = static_cast<const uint8_t*>(frame.pixels);
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* row = base + static_cast<ptrdiff_t>(y) * frame.pitch;
        uint32_t* out = &pixels[static_cast<size_t>(y) * frame.width];
        for (int x = 0; x < frame.width; ++x) {
            // Zeroed for each pixel because a 16-bit one fills only the two low bytes.
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * size, size);  // little-endian, like the target
            out[x] = UnpackXrgb(*format, pixel);
        }
    }
    return pixels;
}

}  // namespace platform
