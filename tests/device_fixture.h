// SPDX-License-Identifier: MIT
// A small software device on the headless backend for the device tests:
// windowed, any size and format, drawing from vertices given inline and
// reading back what Present hands to the backend.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>

#include <cstring>
#include <vector>

#include "platform/backend/frame_convert.h"
#include "platform/headless/headless.h"
#include "support/platform_reset.h"

namespace device_test {

inline HWND TestWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000)); }

// Screen-space vertex: pixel position, depth, 1/w, colour, texture coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
constexpr DWORD kScreenVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The system's vertex: world position, colour, texture coordinates.
struct WorldVertex {
    float x, y, z;
    DWORD colour;
    float u, v;
};
constexpr DWORD kWorldVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline D3DPRESENT_PARAMETERS WindowedParameters(UINT width, UINT height,
                                                D3DFORMAT format = D3DFMT_X8R8G8B8,
                                                D3DFORMAT depth = D3DFMT_D24X8) {
    D3DPRESENT_PARAMETERS p;
    std::memset(&p, 0, sizeof p);
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = format;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    p.hDeviceWindow = TestWindow();
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = depth != D3DFMT_UNKNOWN;
    p.AutoDepthStencilFormat = depth;
    return p;
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
    }
    void TearDown() override {
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0u);
        }
        if (d3d != nullptr) {
            EXPECT_EQ(d3d->Release(), 0u);
        }
    }

    // A device with no lighting and no culling, so that tests set only what they test.
    void Open(UINT width, UINT height, D3DFORMAT format = D3DFMT_X8R8G8B8,
              D3DFORMAT depth = D3DFMT_D24X8) {
        D3DPRESENT_PARAMETERS p = WindowedParameters(width, height, format, depth);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, TestWindow(),
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->Clear(0, nullptr, ClearFlags(depth), 0xFF000000, 1.0f, 0);
    }

    // The target, and the depth buffer where there is one.
    static DWORD ClearFlags(D3DFORMAT depth) {
        return D3DCLEAR_TARGET | (depth != D3DFMT_UNKNOWN ? D3DCLEAR_ZBUFFER : 0);
    }

    template <typename Vertex>
    HRESULT Draw(const std::vector<Vertex>& vertices, DWORD fvf,
                 D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST) {
        IDirect3DVertexBuffer8* buffer = nullptr;
        const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(Vertex));
        EXPECT_EQ(device->CreateVertexBuffer(bytes, 0, fvf, D3DPOOL_DEFAULT, &buffer), D3D_OK);
        BYTE* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, bytes, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), bytes);
        buffer->Unlock();
        device->SetStreamSource(0, buffer, sizeof(Vertex));
        device->SetVertexShader(fvf);
        const UINT count = type == D3DPT_TRIANGLELIST ? static_cast<UINT>(vertices.size() / 3)
                                                      : static_cast<UINT>(vertices.size() - 2);
        const bool ownScene = SUCCEEDED(device->BeginScene());  // drawing needs one
        const HRESULT result = device->DrawPrimitive(type, 0, count);
        if (ownScene) device->EndScene();
        device->SetStreamSource(0, nullptr, 0);
        buffer->Release();
        return result;
    }
    HRESULT DrawScreen(const std::vector<ScreenVertex>& v,
                       D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST) {
        return Draw(v, kScreenVertexFormat, type);
    }

    // Presents and returns the frame as 0x00RRGGBB, row after row.
    std::vector<uint32_t> Frame() {
        device->Present(nullptr, nullptr, nullptr, nullptr);
        frameWidth = platform::headless::LastFrame().width;
        return platform::ToXrgb8888(platform::headless::LastFrame());
    }
    // The pixels of the presented frame equal to `colour`.
    int Count(const std::vector<uint32_t>& frame, uint32_t colour) const {
        int n = 0;
        for (uint32_t p : frame) n += (p == colour);
        return n;
    }
    uint32_t Pixel(const std::vector<uint32_t>& frame, int x, int y) const {
        return frame[static_cast<size_t>(y) * frameWidth + x];
    }

    test_support::PlatformReset platformReset;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    int frameWidth = 0;
};

inline ScreenVertex V(float x, float y, DWORD colour = 0xFFFFFFFF, float z = 0.5f, float u = 0,
                      float v = 0, float rhw = 1.0f) {
    return {x, y, z, rhw, colour, u, v};
}

}  // namespace device_test
