// SPDX-License-Identifier: MIT
// The formats the device can render into and test depth with. Colour
// formats are described in the pixel-format table the backends share.
#pragma once

#include <d3d8.h>

namespace d3d8 {

bool IsBackBufferFormat(D3DFORMAT format);

// Depth formats the device implements: bits of integer depth, 0 for others.
int DepthBits(D3DFORMAT format);

}  // namespace d3d8
