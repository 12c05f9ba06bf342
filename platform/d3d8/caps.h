// SPDX-License-Identifier: MIT
// The software device's capabilities, as IDirect3D8::GetDeviceCaps and
// IDirect3DDevice8::GetDeviceCaps report them.
#pragma once

#include <d3d8.h>

namespace d3d8 {

void FillDeviceCaps(D3DDEVTYPE deviceType, D3DCAPS8* caps);

}  // namespace d3d8
