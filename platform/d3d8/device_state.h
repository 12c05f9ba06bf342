// SPDX-License-Identifier: MIT
// Everything a program can set on the device and read back, and its
// defaults, which are set in this one place.
#pragma once

#include <d3d8.h>

namespace d3d8 {

constexpr DWORD kRenderStateCount = 256;
constexpr DWORD kTextureStages = 8;
constexpr DWORD kStageStateCount = 32;

struct DeviceState {
    DWORD renderStates[kRenderStateCount];
    DWORD stageStates[kTextureStages][kStageStateCount];
    D3DMATRIX world, view, projection;
    D3DMATRIX textureMatrices[kTextureStages];
    D3DVIEWPORT8 viewport;
    DWORD vertexShader;  // a vertex format code; 0 until one is set
};

// The state of a new device: Direct3D 8's documented defaults, with the
// viewport covering the whole render target and depth testing on exactly
// when the device has an automatic depth buffer.
DeviceState DefaultDeviceState(UINT width, UINT height, bool hasDepthBuffer);

}  // namespace d3d8
