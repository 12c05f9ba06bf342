// SPDX-License-Identifier: MIT
// The device the program gets on the system's runtime: every call goes on to
// the system's device, slot for slot (forwarding_device.h), and this adds
// only what the runtime leaves out:
// - Present never returns sooner than the emulated 60 Hz retrace's next tick
//   (the pacer our own device keeps), so that a runtime that waits for no
//   retrace, or for a faster one, does not make the walk run away; after one
//   that waits for a 60 Hz retrace or a slower one, the tick has passed and
//   nothing is added;
// - a lost device costs next to nothing: neither drawing nor states reach
//   the runtime, and Present stays paced; once the runtime can reset it, it is reset with
//   the program's presentation parameters and every state the program set is
//   set again (device_record.h);
// - default-pool vertex and index buffers are made in the managed pool, so
//   that they survive the reset with their contents;
// - keys held when the window loses the keyboard are released, and while a
//   demo plays the keyboard's arrows are left out, as on our device
//   (full_screen_window.h);
// - a demo (platform/backend/frame_watch.h) is told of every frame presented;
// - Alt+Enter switches between full screen and a window of the picture's
//   size: after the next Present the device is reset with Windowed TRUE or
//   FALSE (and the desktop's format in a window) and every recorded state
//   set again; F12 saves the frame on the screen, copied from the back
//   buffer (or, full screen, the front buffer) (screenshot.h).
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <optional>

#include "platform/backend/retrace_pacer.h"
#include "platform/backend/screenshot.h"
#include "platform/gdi/device_record.h"
#include "platform/gdi/forwarding_device.h"
#include "platform/gdi/full_screen_window.h"
#include "platform/gdi/retrace_wait.h"

namespace platform::gdi {

class SystemDevice final : public ForwardingDevice {
public:
    // Takes over the reference to `inner`; holds one on `direct3d`, which
    // GetDirect3D hands out. `parameters` are those the device was made with.
    // `desktopFormat` is the display's format before the device took the
    // screen, which a window's back buffer must have (unknown: the
    // program's own).
    SystemDevice(IDirect3DDevice8* inner, IDirect3D8* direct3d,
                 const D3DPRESENT_PARAMETERS& parameters, D3DFORMAT desktopFormat = D3DFMT_UNKNOWN);

    // Resets the system's device with `parameters` and sets again every state
    // recorded; the device is not lost afterwards. The runtime's result of
    // the reset (D3DERR_DEVICELOST while it cannot be reset yet).
    HRESULT ResetAndRestore(const D3DPRESENT_PARAMETERS& parameters);
    bool Lost() const { return lost_; }
    // Full screen with the program's own parameters, or a window: the
    // window is shaped and the device reset and restored. On a failure
    // (one stderr line) the device goes back to where it was.
    HRESULT SwitchFullScreen(bool fullScreen);
    bool FullScreen() const { return !parameters_.Windowed; }
    // F12: the frame on the screen, to a PNG.
    void SaveScreenshot();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** direct3d) override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect,
                                      HWND destWindowOverride, const RGNDATA* dirtyRegion) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer8** buffer) override;
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool,
                                                IDirect3DIndexBuffer8** buffer) override;

    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour,
                                    float z, DWORD stencil) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex,
                                            UINT primitiveCount) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex,
                                                   UINT vertexCount, UINT startIndex,
                                                   UINT primitiveCount) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                              const void* vertexData, UINT vertexStride) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex,
                                                     UINT vertexCount, UINT primitiveCount,
                                                     const void* indexData,
                                                     D3DFORMAT indexDataFormat,
                                                     const void* vertexData,
                                                     UINT vertexStride) override;

    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD value) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                           const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state,
                                                const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer,
                                              UINT stride) override;
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) override;

private:
    ~SystemDevice() override;
    // While lost: resets once the runtime says the device can be reset.
    void TryToRecover();

    ULONG refs_ = 1;
    IDirect3D8* direct3d_;
    D3DPRESENT_PARAMETERS parameters_;
    DeviceRecord record_;
    bool lost_ = false;
    RetracePacer::Clock::time_point lastAsked_{};  // TestCooperativeLevel while lost
    RetracePacer pacer_;
    FinerTimer finerTimer_;
    FullScreenWindow keys_;
    D3DPRESENT_PARAMETERS fullScreenParameters_;  // the program's, for Alt+Enter back
    D3DFORMAT desktopFormat_;
    bool switchWanted_ = false;  // Alt+Enter, answered after the next Present
    ScreenshotWriter screenshots_;
};

}  // namespace platform::gdi
