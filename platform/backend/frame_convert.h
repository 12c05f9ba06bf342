// SPDX-License-Identifier: MIT
// Unpacks a presented frame, whatever its back-buffer format, into 32-bit
// 0x00RRGGBB pixels, row after row without padding: what a window texture or
// a PNG writer wants.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

int BytesPerPixel(D3DFORMAT format);  // 0 for formats a back buffer cannot have
std::vector<uint32_t> ToXrgb8888(const FrameImage& frame);

}  // namespace platform
