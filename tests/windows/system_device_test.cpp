// SPDX-License-Identifier: MIT
// The system's device lost and back, through the wrapper the program gets,
// with a stand-in for the runtime: our device behind a device that is lost
// when told, refuses to reset before the runtime says it can or while a
// default-pool buffer lives (as Direct3D 8 does), and whose reset puts the
// states back to their defaults, as a reset does.
#include <windows.h>
#include <d3d8.h>

#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend/backend.h"
#include "platform/gdi/forwarding_device.h"
#include "platform/gdi/forwarding_direct3d.h"
#include "platform/gdi/system_device.h"
#include "platform/gdi/system_direct3d.h"
#include "support/platform_reset.h"

namespace {

using platform::gdi::ForwardingDevice;
using platform::gdi::SystemDevice;

// A forwarder of its own count, which holds the object it forwards to until
// its last release, as the system's wrappers do.
template <class Forwarding>
class Counted : public Forwarding {
public:
    using Forwarding::Forwarding;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        return this->inner_->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) {
            this->inner_->Release();
            delete this;
        }
        return left;
    }

private:
    ULONG refs_ = 1;
};

class LossyDevice final : public Counted<ForwardingDevice> {
public:
    using Counted::Counted;

    HRESULT cooperative = D3D_OK;  // what TestCooperativeLevel says
    int presents = 0, draws = 0, resets = 0, defaultPoolBuffers = 0;
    bool refusesWindows = false;
    D3DPRESENT_PARAMETERS lastReset{};

    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override { return cooperative; }
    HRESULT STDMETHODCALLTYPE Present(const RECT* a, const RECT* b, HWND c,
                                      const RGNDATA* d) override {
        if (cooperative != D3D_OK) return D3DERR_DEVICELOST;
        ++presents;
        return inner_->Present(a, b, c, d);
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT start,
                                            UINT count) override {
        ++draws;
        return inner_->DrawPrimitive(type, start, count);
    }
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer8** buffer) override {
        if (pool == D3DPOOL_DEFAULT) ++defaultPoolBuffers;
        return inner_->CreateVertexBuffer(length, usage, fvf, pool, buffer);
    }
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* asked) override {
        if (cooperative == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
        if (defaultPoolBuffers != 0) return D3DERR_INVALIDCALL;
        if (asked != nullptr && asked->Windowed && refusesWindows) return D3DERR_NOTAVAILABLE;
        if (asked != nullptr) lastReset = *asked;
        ++resets;
        cooperative = D3D_OK;
        D3DMATRIX identity{};
        identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
        inner_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        inner_->SetRenderState(D3DRS_LIGHTING, TRUE);
        inner_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        for (const auto state : {D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_WORLD})
            inner_->SetTransform(state, &identity);
        inner_->SetTexture(0, nullptr);
        inner_->SetStreamSource(0, nullptr, 0);
        inner_->SetVertexShader(0);
        return D3D_OK;
    }
};

D3DMATRIX Moved(float x) {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    m._41 = x;
    return m;
}

class SystemDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA type{};
        type.lpfnWndProc = DefWindowProcA;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "Tarvisk system device test";
        RegisterClassA(&type);
        window = CreateWindowExA(0, type.lpszClassName, "test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 320, 240, nullptr, nullptr, type.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        SetForegroundWindow(window);

        d3d = platform::CreateSoftwareDirect3D(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        std::memset(&parameters, 0, sizeof parameters);
        parameters.BackBufferWidth = 16;
        parameters.BackBufferHeight = 12;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_COPY;
        parameters.hDeviceWindow = window;
        parameters.Windowed = TRUE;
        MakeRuntime();
        ASSERT_FALSE(HasFatalFailure());
        device = new SystemDevice(runtime, d3d, parameters);
    }
    // Our device, made with `parameters`, as the runtime that can be lost.
    void MakeRuntime() {
        D3DPRESENT_PARAMETERS asked = parameters;
        IDirect3DDevice8* ours = nullptr;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                    &asked, &ours),
                  D3D_OK);
        runtime = new LossyDevice(ours);
    }
    void TearDown() override {
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0u);
        }
        if (d3d != nullptr) {
            EXPECT_EQ(d3d->Release(), 0u);
        }
        if (window != nullptr) DestroyWindow(window);
        UnregisterClassA("Tarvisk system device test", GetModuleHandleA(nullptr));
    }

    test_support::PlatformReset reset;
    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    D3DPRESENT_PARAMETERS parameters{};
    LossyDevice* runtime = nullptr;  // owned by the device
    IDirect3DDevice8* device = nullptr;
};

TEST_F(SystemDeviceTest, ALostDeviceDrawsNothingAndComesBackWithEveryStateAndItsBuffer) {
    // The box's buffer, asked for in the default pool, as the program does.
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(432, 0, 0x142, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    EXPECT_EQ(runtime->defaultPoolBuffers, 0);  // made where a reset keeps it
    BYTE* bytes = nullptr;
    ASSERT_EQ(buffer->Lock(0, 432, &bytes, 0), D3D_OK);
    bytes[431] = 0x5A;
    buffer->Unlock();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);

    const D3DMATRIX view = Moved(5.0f), world = Moved(7.0f);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, buffer, 24);
    device->SetVertexShader(0x142);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(runtime->presents, 1);

    // Lost: nothing is drawn or shown, a state set meanwhile is kept for later.
    runtime->cooperative = D3DERR_DEVICELOST;
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    device->SetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(runtime->draws, 0);
    EXPECT_EQ(runtime->resets, 0);

    // Back in front, the runtime can reset: reset, everything set again;
    // the frame that found it back was never drawn, so it is not shown.
    ASSERT_EQ(GetForegroundWindow(), window) << "the test's window is not in front";
    runtime->cooperative = D3DERR_DEVICENOTRESET;
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(runtime->resets, 1);
    EXPECT_EQ(runtime->presents, 1);

    IDirect3DDevice8* behind = runtime->Inner();
    DWORD value = 0;
    behind->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, DWORD{D3DCULL_CW});
    behind->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, DWORD{FALSE});
    behind->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD{D3DTOP_SELECTARG1});
    D3DMATRIX read{};
    behind->GetTransform(D3DTS_VIEW, &read);
    EXPECT_EQ(read._41, 5.0f);
    behind->GetTransform(D3DTS_WORLD, &read);
    EXPECT_EQ(read._41, 7.0f);
    IDirect3DBaseTexture8* bound = nullptr;
    behind->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture);
    if (bound != nullptr) bound->Release();
    IDirect3DVertexBuffer8* stream = nullptr;
    UINT stride = 0;
    behind->GetStreamSource(0, &stream, &stride);
    EXPECT_EQ(stream, buffer);
    EXPECT_EQ(stride, 24u);
    if (stream != nullptr) stream->Release();
    behind->GetVertexShader(&value);
    EXPECT_EQ(value, 0x142u);
    ASSERT_EQ(buffer->Lock(0, 432, &bytes, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(bytes[431], 0x5A);  // the same buffer, its contents kept
    buffer->Unlock();

    // And the next frame is drawn and shown.
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(runtime->draws, 1);
    EXPECT_EQ(runtime->presents, 2);

    texture->Release();
    buffer->Release();
}

// A transform multiplied while the device is lost is the product of the one
// the program set meanwhile, not of the runtime's stale one, once restored.
TEST_F(SystemDeviceTest, ATransformMultipliedWhileLostIsRestoredAsTheProgramsProduct) {
    const D3DMATRIX set = Moved(7.0f), by = Moved(1.0f);
    runtime->cooperative = D3DERR_DEVICELOST;
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    device->SetTransform(D3DTS_WORLD, &set);
    EXPECT_EQ(device->MultiplyTransform(D3DTS_WORLD, &by), D3D_OK);
    EXPECT_EQ(device->MultiplyTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(GetForegroundWindow(), window) << "the test's window is not in front";
    runtime->cooperative = D3DERR_DEVICENOTRESET;
    device->Present(nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(runtime->resets, 1);
    D3DMATRIX read{};
    runtime->Inner()->GetTransform(D3DTS_WORLD, &read);
    EXPECT_EQ(read._41, 8.0f);  // translations add, in either order
}

// Present never returns sooner than the next tick of the 60 Hz schedule,
// however fast the runtime presents.
TEST_F(SystemDeviceTest, PresentKeepsToSixtyFramesASecond) {
    const DWORD start = timeGetTime();
    for (int i = 0; i < 31; ++i) device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_GE(timeGetTime() - start, 490u);  // 30 intervals of 16.7 ms: 500 ms
    EXPECT_EQ(runtime->presents, 31);
}

// Alt+Enter on a full-screen device: after the next Present, a reset for a
// window (the desktop's format, the default interval) with every state set
// again and the window given a caption; again, the program's own parameters
// and no caption; a runtime that refuses the window leaves it full screen.
TEST_F(SystemDeviceTest, AltEnterResetsForAWindowAndBackWithTheStatesSetAgain) {
    EXPECT_EQ(device->Release(), 0u);  // this one is made full screen
    device = nullptr;
    MakeRuntime();
    ASSERT_FALSE(HasFatalFailure());
    D3DPRESENT_PARAMETERS fullScreen = parameters;
    fullScreen.Windowed = FALSE;
    fullScreen.FullScreen_RefreshRateInHz = 60;
    fullScreen.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    auto* switching = new SystemDevice(runtime, d3d, fullScreen, D3DFMT_R5G6B5);
    device = switching;
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);

    const auto altEnter = [this] {
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 0x201C0001);
        SendMessageA(window, WM_SYSKEYUP, VK_RETURN, 0xE01C0001);
        device->Present(nullptr, nullptr, nullptr, nullptr);
    };
    const auto cull = [this] {
        DWORD value = 0;
        runtime->Inner()->GetRenderState(D3DRS_CULLMODE, &value);
        return value;
    };
    const auto captioned = [this] {
        return (GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    };

    altEnter();
    ASSERT_EQ(runtime->resets, 1);
    EXPECT_FALSE(switching->FullScreen());
    EXPECT_TRUE(runtime->lastReset.Windowed);
    EXPECT_EQ(runtime->lastReset.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(runtime->lastReset.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(runtime->lastReset.FullScreen_PresentationInterval, 0u);
    EXPECT_EQ(runtime->lastReset.BackBufferWidth, parameters.BackBufferWidth);
    EXPECT_EQ(cull(), DWORD{D3DCULL_CW});
    EXPECT_TRUE(captioned());

    altEnter();
    ASSERT_EQ(runtime->resets, 2);
    EXPECT_TRUE(switching->FullScreen());
    EXPECT_EQ(std::memcmp(&runtime->lastReset, &fullScreen, sizeof fullScreen), 0);
    EXPECT_EQ(cull(), DWORD{D3DCULL_CW});
    EXPECT_FALSE(captioned());

    runtime->refusesWindows = true;
    altEnter();
    EXPECT_EQ(runtime->resets, 3);  // back to the program's own
    EXPECT_TRUE(switching->FullScreen());
    EXPECT_FALSE(switching->Lost());
    EXPECT_EQ(runtime->lastReset.Windowed, FALSE);
    EXPECT_EQ(cull(), DWORD{D3DCULL_CW});
    EXPECT_FALSE(captioned());
}

// A runtime whose CreateDevice fails, as a driver's may.
class RefusingDirect3D final : public Counted<platform::gdi::ForwardingDirect3D> {
public:
    using Counted::Counted;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                           IDirect3DDevice8** device) override {
        *device = nullptr;
        return D3DERR_NOTAVAILABLE;
    }
};

// Left to choose, a device the system's runtime cannot create is made on our
// device; forced, the runtime's failure is the program's.
TEST_F(SystemDeviceTest, TheAutomaticChoiceMakesOurDeviceWhereTheSystemsCannot) {
    for (const bool automatic : {true, false}) {
        IDirect3D8* wrapped = platform::gdi::WrapSystemDirect3D(
            new RefusingDirect3D(platform::CreateSoftwareDirect3D(D3D_SDK_VERSION)), automatic);
        ASSERT_NE(wrapped, nullptr);
        D3DPRESENT_PARAMETERS asked = parameters;
        IDirect3DDevice8* made = nullptr;
        const HRESULT result = wrapped->CreateDevice(
            0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &asked, &made);
        if (automatic) {
            ASSERT_EQ(result, D3D_OK);
            ASSERT_NE(made, nullptr);
            IDirect3D8* creator = nullptr;
            EXPECT_EQ(made->GetDirect3D(&creator), D3D_OK);
            EXPECT_NE(creator, wrapped);  // ours, not one over the system's
            if (creator != nullptr) creator->Release();
            EXPECT_EQ(made->Release(), 0u);
        } else {
            EXPECT_EQ(result, D3DERR_NOTAVAILABLE);
            EXPECT_EQ(made, nullptr);
        }
        EXPECT_EQ(wrapped->Release(), 0u);
    }
}

}  // namespace
