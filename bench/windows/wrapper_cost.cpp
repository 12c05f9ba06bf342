// SPDX-License-Identifier: MIT
// What the wrapper around the system's Direct3D 8 adds to a frame's calls:
// the room's per-frame sequence (view and projection, then five boxes, each
// a world transform, stream, shader, texture, stage state and three draws)
// made on our device directly and through the wrapper, alternated, in one
// run; Present is left out (its wait is the pacing, not a cost). Draws of no
// primitives, so that the device's own work does not drown the difference.
// Usage (under Wine): wrapper_cost.exe [FRAMES [ROUNDS]]
#include <windows.h>
#include <d3d8.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/system_direct3d.h"

namespace {

IDirect3DDevice8* Open(IDirect3D8* d3d) {
    D3DPRESENT_PARAMETERS p;
    std::memset(&p, 0, sizeof p);
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 48;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    p.hDeviceWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000));
    p.Windowed = TRUE;
    IDirect3DDevice8* device = nullptr;
    if (d3d == nullptr ||
        FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, p.hDeviceWindow,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device)))
        return nullptr;
    return device;
}

// Nanoseconds per frame of the room's calls on `device`.
double FrameCalls(IDirect3DDevice8* device, int frames) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    IDirect3DTexture8* texture = nullptr;
    device->CreateVertexBuffer(432, 0, 0x142, D3DPOOL_DEFAULT, &buffer);
    device->CreateTexture(8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture);
    D3DMATRIX matrix{};
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        matrix._41 = static_cast<float>(f);
        device->SetTransform(D3DTS_VIEW, &matrix);
        device->SetTransform(D3DTS_PROJECTION, &matrix);
        for (int box = 0; box < 5; ++box) {
            device->SetTransform(D3DTS_WORLD, &matrix);
            device->SetStreamSource(0, buffer, 24);
            device->SetVertexShader(0x142);
            device->SetTexture(0, texture);
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 0);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 0);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 14, 0);
        }
    }
    const auto end = std::chrono::steady_clock::now();
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0);
    texture->Release();
    buffer->Release();
    return std::chrono::duration<double, std::nano>(end - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    IDirect3D8* bare = platform::CreateSoftwareDirect3D(D3D_SDK_VERSION);
    IDirect3D8* wrapped =
        platform::gdi::WrapSystemDirect3D(platform::CreateSoftwareDirect3D(D3D_SDK_VERSION), false);
    IDirect3DDevice8* bareDevice = Open(bare);
    IDirect3DDevice8* wrappedDevice = Open(wrapped);
    if (bareDevice == nullptr || wrappedDevice == nullptr) {
        std::fputs("wrapper_cost: no device\n", stderr);
        return 1;
    }
    std::vector<double> bareNs, wrappedNs;
    for (int r = 0; r < rounds; ++r) {
        bareNs.push_back(FrameCalls(bareDevice, frames));
        wrappedNs.push_back(FrameCalls(wrappedDevice, frames));
        std::printf("round %d: bare %.1f ns/frame, through the wrapper %.1f ns/frame\n", r + 1,
                    bareNs.back(), wrappedNs.back());
    }
    std::sort(bareNs.begin(), bareNs.end());
    std::sort(wrappedNs.begin(), wrappedNs.end());
    std::printf("median: bare %.1f ns/frame, through the wrapper %.1f ns/frame: +%.1f ns\n",
                bareNs[bareNs.size() / 2], wrappedNs[wrappedNs.size() / 2],
                wrappedNs[wrappedNs.size() / 2] - bareNs[bareNs.size() / 2]);
    wrappedDevice->Release();
    bareDevice->Release();
    wrapped->Release();
    bare->Release();
    return 0;
}
