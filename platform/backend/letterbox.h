// SPDX-License-Identifier: MIT
// Where a frame goes on an output of another size: as large as fits with its
// shape kept, centred, the bars around it left to the backend to blacken.
#pragma once

namespace platform {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelBox&) const = default;
};

PixelBox Letterbox(int outputWidth, int outputHeight, int frameWidth, int frameHeight);

}  // namespace platform
