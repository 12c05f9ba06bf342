// SPDX-License-Identifier: MIT
#include "platform/backend/letterbox.h"

namespace platform {

PixelBox Letterbox(int outputWidth, int outputHeight, int frameWidth, int frameHeight) {
    PixelBox box{0, 0, outputWidth > 0 ? outputWidth : 0, outputHeight > 0 ? outputHeight : 0};
    if (frameWidth <= 0 || frameHeight <= 0) return box;
    // Cross-multiplied in 64 bits: which side the bars go on, and the
    // picture's other side rounded down so that it never leaves the output.
    const long long wide = static_cast<long long>(box.width) * frameHeight;
    const long long tall = static_cast<long long>(box.height) * frameWidth;
    if (wide > tall) {
        box.width = static_cast<int>(tall / frameHeight);
    } else {
        box.height = static_cast<int>(wide / frameWidth);
    }
    box.x = (outputWidth > 0 ? outputWidth - box.width : 0) / 2;
    box.y = (outputHeight > 0 ? outputHeight - box.height : 0) / 2;
    return box;
}

}  // namespace platform
