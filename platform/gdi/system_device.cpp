// SPDX-License-Identifier: MIT
#include "platform/gdi/system_device.h"

#include <chrono>
#include <cstdio>

#include "platform/backend/frame_watch.h"

namespace platform::gdi {
namespace {

// A buffer in the default pool is lost with the device; one in the managed
// pool is kept by the runtime, contents and all. Dynamic buffers are not
// allowed there, and stay where the program asked for them.
D3DPOOL SurvivingPool(D3DPOOL pool, DWORD usage) {
    return pool == D3DPOOL_DEFAULT && (usage & D3DUSAGE_DYNAMIC) == 0 ? D3DPOOL_MANAGED : pool;
}

bool LostResult(HRESULT result) {
    return result == D3DERR_DEVICELOST || result == D3DERR_DEVICENOTRESET;
}

}  // namespace

SystemDevice::SystemDevice(IDirect3DDevice8* inner, IDirect3D8* direct3d,
                           const D3DPRESENT_PARAMETERS& parameters, D3DFORMAT desktopFormat)
    : ForwardingDevice(inner),
      direct3d_(direct3d),
      parameters_(parameters),
      fullScreenParameters_(parameters),
      desktopFormat_(desktopFormat != D3DFMT_UNKNOWN ? desktopFormat
                                                     : parameters.BackBufferFormat) {
    direct3d_->AddRef();
    HWND window = parameters.hDeviceWindow;
    D3DDEVICE_CREATION_PARAMETERS created{};
    if (window == nullptr && SUCCEEDED(inner_->GetCreationParameters(&created)))
        window = created.hFocusWindow;
    keys_.WatchKeys(window, nullptr);
    // Between frames, from the window procedure: the switch waits for the
    // frame's end, the picture is on the screen now.
    keys_.OnFullScreenKey([this] { switchWanted_ = true; });
    keys_.OnScreenshotKey([this] { SaveScreenshot(); });
}

SystemDevice::~SystemDevice() {
    screenshots_.Finish();
    keys_.Restore();
    record_.Clear();  // before the device that the held objects belong to
    inner_->Release();
    direct3d_->Release();
}

HRESULT SystemDevice::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DDevice8) {
        *object = static_cast<IDirect3DDevice8*>(this);
        AddRef();
        return S_OK;
    }
    return inner_->QueryInterface(riid, object);
}

ULONG SystemDevice::AddRef() { return ++refs_; }

ULONG SystemDevice::Release() {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT SystemDevice::GetDirect3D(IDirect3D8** direct3d) {
    if (direct3d == nullptr) return D3DERR_INVALIDCALL;
    direct3d_->AddRef();
    *direct3d = direct3d_;
    return D3D_OK;
}

HRESULT SystemDevice::ResetAndRestore(const D3DPRESENT_PARAMETERS& parameters) {
    D3DPRESENT_PARAMETERS asked = parameters;  // the runtime may write into it
    const HRESULT result = inner_->Reset(&asked);
    if (FAILED(result)) return result;
    parameters_ = parameters;
    lost_ = false;
    record_.Replay(inner_);
    return result;
}

HRESULT SystemDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
    // The program's own reset: the defaults come back, as the runtime has it.
    const D3DPRESENT_PARAMETERS asked = parameters != nullptr ? *parameters : parameters_;
    const HRESULT result = inner_->Reset(parameters);
    if (SUCCEEDED(result)) {
        parameters_ = asked;
        lost_ = false;
        record_.Clear();
    }
    return result;
}

HRESULT SystemDevice::SwitchFullScreen(bool fullScreen) {
    if (fullScreen == FullScreen()) return D3D_OK;
    if (fullScreen && fullScreenParameters_.Windowed) {
        std::fputs("tarvisk: Alt+Enter: the device was made for a window only\n", stderr);
        return D3DERR_INVALIDCALL;
    }
    const D3DPRESENT_PARAMETERS before = parameters_;
    D3DPRESENT_PARAMETERS wanted = fullScreenParameters_;
    if (!fullScreen) {
        wanted.Windowed = TRUE;
        wanted.BackBufferFormat = desktopFormat_;
        wanted.FullScreen_RefreshRateInHz = 0;
        wanted.FullScreen_PresentationInterval = 0;  // a window's must be the default
    }
    // Full screen, the window is the runtime's to size, but borderless
    // first; a window is shaped once the runtime has given the screen back.
    if (fullScreen) keys_.SetFullScreen(true);
    HRESULT result = ResetAndRestore(wanted);
    if (SUCCEEDED(result)) {
        if (!fullScreen) keys_.SetFullScreen(false);
        return result;
    }
    std::fprintf(stderr, "tarvisk: Alt+Enter: the system's Direct3D 8 cannot switch (0x%08lX)\n",
                 static_cast<unsigned long>(result));
    keys_.SetFullScreen(!before.Windowed);
    if (FAILED(ResetAndRestore(before))) {
        // Lost: reset with the former parameters once the runtime can.
        parameters_ = before;
        lost_ = true;
        lastAsked_ = RetracePacer::Clock::now();
    }
    return result;
}

namespace {

// The frame presented last: with a copy swap effect the back buffer keeps
// it until the next frame's clear, and F12 comes between frames. Copied into
// a system-memory surface, since the program's back buffer is not lockable.
IDirect3DSurface8* CopyOfBackBuffer(IDirect3DDevice8* device, HRESULT* result) {
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* copy = nullptr;
    D3DSURFACE_DESC described{};
    if (SUCCEEDED(*result = device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
        SUCCEEDED(*result = back->GetDesc(&described)) &&
        SUCCEEDED(*result = device->CreateImageSurface(described.Width, described.Height,
                                                       described.Format, &copy)) &&
        FAILED(*result = device->CopyRects(back, nullptr, 0, copy, nullptr))) {
        copy->Release();
        copy = nullptr;
    }
    if (back != nullptr) back->Release();
    return copy;
}

// The screen, for a runtime that cannot copy its back buffer: full screen,
// the picture is its top left corner.
IDirect3DSurface8* CopyOfFrontBuffer(IDirect3DDevice8* device, HRESULT* result) {
    D3DDISPLAYMODE mode{};
    IDirect3DSurface8* copy = nullptr;
    if (SUCCEEDED(*result = device->GetDisplayMode(&mode)) &&
        SUCCEEDED(*result = device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                       &copy)) &&
        FAILED(*result = device->GetFrontBuffer(copy))) {
        copy->Release();
        copy = nullptr;
    }
    return copy;
}

}  // namespace

void SystemDevice::SaveScreenshot() {
    const auto fail = [](const char* why, HRESULT result) {
        std::fprintf(stderr, "tarvisk: screenshot not saved: %s (0x%08lX)\n", why,
                     static_cast<unsigned long>(result));
    };
    if (lost_) return fail("the device is lost", D3DERR_DEVICELOST);
    HRESULT result = D3D_OK;
    IDirect3DSurface8* surface = CopyOfBackBuffer(inner_, &result);
    // In a window the front buffer is the whole screen, the window's client
    // area perhaps partly off it.
    if (surface == nullptr && !parameters_.Windowed) surface = CopyOfFrontBuffer(inner_, &result);
    if (surface == nullptr)
        return fail("the system's Direct3D 8 gave no copy of the picture", result);
    D3DSURFACE_DESC described{};
    D3DLOCKED_RECT locked{};
    RECT area{0, 0, static_cast<LONG>(parameters_.BackBufferWidth),
              static_cast<LONG>(parameters_.BackBufferHeight)};
    if (FAILED(result = surface->GetDesc(&described))) {
        fail("the picture cannot be read", result);
    } else if (area.right > static_cast<LONG>(described.Width) ||
               area.bottom > static_cast<LONG>(described.Height)) {
        fail("the picture is not the back buffer's size", D3DERR_INVALIDCALL);
    } else if (FAILED(result = surface->LockRect(&locked, &area, D3DLOCK_READONLY))) {
        fail("the picture cannot be read", result);
    } else {
        FrameImage picture;
        picture.pixels = locked.pBits;
        picture.width = area.right;
        picture.height = area.bottom;
        picture.pitch = locked.Pitch;
        picture.format = described.Format;
        screenshots_.Save(picture);  // copied now
        surface->UnlockRect();
    }
    surface->Release();
}

void SystemDevice::TryToRecover() {
    // Asking the runtime is not free: after each question Wine's keeps a
    // thread spinning for some 0.3 s. So it is asked every frame only once
    // the window is back in front (where a full-screen device comes back),
    // and otherwise every ten seconds, in case it comes back some other way.
    const auto now = RetracePacer::Clock::now();
    const HWND window = keys_.Handle();
    const bool inFront = window != nullptr && !IsIconic(window) && GetForegroundWindow() == window;
    if (!inFront && now - lastAsked_ < std::chrono::seconds(10)) return;
    lastAsked_ = now;
    if (inner_->TestCooperativeLevel() == D3DERR_DEVICENOTRESET) ResetAndRestore(parameters_);
}

HRESULT SystemDevice::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                              const RGNDATA* dirtyRegion) {
    HRESULT result = D3DERR_DEVICELOST;
    if (lost_) {
        // This frame was never drawn: it is not shown, even when the
        // device comes back now; the next one is.
        TryToRecover();
    } else {
        result = inner_->Present(sourceRect, destRect, destWindowOverride, dirtyRegion);
        lost_ = LostResult(result);
        if (lost_) lastAsked_ = RetracePacer::Clock::now();
    }
    if (switchWanted_) {
        switchWanted_ = false;
        if (!lost_) SwitchFullScreen(!FullScreen());
    }
    WaitUntil(pacer_.NextDeadline(RetracePacer::Clock::now()));
    // Every frame the program presents is one of a demo's, shown or not, as
    // the program counts it.
    if (FrameWatcher* watcher = GetFrameWatcher()) watcher->FramePresented();
    return result;
}

HRESULT SystemDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                         IDirect3DVertexBuffer8** buffer) {
    return inner_->CreateVertexBuffer(length, usage, fvf, SurvivingPool(pool, usage), buffer);
}

HRESULT SystemDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DIndexBuffer8** buffer) {
    return inner_->CreateIndexBuffer(length, usage, format, SurvivingPool(pool, usage), buffer);
}

// On a lost device drawing does nothing and succeeds, as Direct3D 8 has it;
// here it does not even reach the runtime.
HRESULT SystemDevice::BeginScene() { return lost_ ? D3D_OK : inner_->BeginScene(); }
HRESULT SystemDevice::EndScene() { return lost_ ? D3D_OK : inner_->EndScene(); }

HRESULT SystemDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour,
                            float z, DWORD stencil) {
    return lost_ ? D3D_OK : inner_->Clear(count, rects, flags, colour, z, stencil);
}

HRESULT SystemDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    return lost_ ? D3D_OK : inner_->DrawPrimitive(type, startVertex, primitiveCount);
}

HRESULT SystemDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                           UINT startIndex, UINT primitiveCount) {
    return lost_ ? D3D_OK
                 : inner_->DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex,
                                                primitiveCount);
}

HRESULT SystemDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                      const void* vertexData, UINT vertexStride) {
    return lost_ ? D3D_OK : inner_->DrawPrimitiveUP(type, primitiveCount, vertexData, vertexStride);
}

HRESULT SystemDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex,
                                             UINT vertexCount, UINT primitiveCount,
                                             const void* indexData, D3DFORMAT indexDataFormat,
                                             const void* vertexData, UINT vertexStride) {
    return lost_ ? D3D_OK
                 : inner_->DrawIndexedPrimitiveUP(type, minVertexIndex, vertexCount, primitiveCount,
                                                  indexData, indexDataFormat, vertexData,
                                                  vertexStride);
}

// While the device is lost, states are only recorded: the reset will forget
// whatever reached the runtime, and the record is set again after it.
HRESULT SystemDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    const HRESULT result = lost_ ? D3D_OK : inner_->SetRenderState(state, value);
    if (SUCCEEDED(result)) record_.RenderState(state, value);
    return result;
}

HRESULT SystemDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                           DWORD value) {
    const HRESULT result = lost_ ? D3D_OK : inner_->SetTextureStageState(stage, type, value);
    if (SUCCEEDED(result)) record_.TextureStageState(stage, type, value);
    return result;
}

HRESULT SystemDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    const HRESULT result = lost_ ? D3D_OK : inner_->SetTransform(state, matrix);
    if (SUCCEEDED(result)) record_.Transform(state, *matrix);
    return result;
}

HRESULT SystemDevice::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    // While lost the runtime holds the transform from before the loss: the
    // one set since is given to it first, so that the product is the
    // program's (the runtime multiplies, in its own order).
    D3DMATRIX recorded;
    if (lost_ && record_.FindTransform(state, &recorded)) inner_->SetTransform(state, &recorded);
    const HRESULT result = inner_->MultiplyTransform(state, matrix);
    D3DMATRIX product;
    if (SUCCEEDED(result) && SUCCEEDED(inner_->GetTransform(state, &product)))
        record_.Transform(state, product);
    return result;
}

HRESULT SystemDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    const HRESULT result = lost_ ? D3D_OK : inner_->SetTexture(stage, texture);
    if (SUCCEEDED(result)) record_.Texture(stage, texture);
    return result;
}

HRESULT SystemDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    const HRESULT result = lost_ ? D3D_OK : inner_->SetStreamSource(stream, buffer, stride);
    if (SUCCEEDED(result)) record_.StreamSource(stream, buffer, stride);
    return result;
}

HRESULT SystemDevice::SetVertexShader(DWORD handle) {
    const HRESULT result = lost_ ? D3D_OK : inner_->SetVertexShader(handle);
    if (SUCCEEDED(result)) record_.VertexShader(handle);
    return result;
}

}  // namespace platform::gdi
