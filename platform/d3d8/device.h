// The device: one back buffer with an optional automatic depth buffer, the
// fixed-function state, and drawing through the software pipeline.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/frame_record.h"
#include "platform/d3d8/framebuffer.h"
#include "platform/d3d8/pipeline.h"
#include "platform/d3d8/ref_counted.h"
#include "platform/d3d8/vertex_format.h"

namespace d3d8 {

class Direct3D;
class Texture;
class VertexBuffer;

class Device final : public RefCounted<Device, IDirect3DDevice8> {
public:
    // Checks the presentation parameters, allocates the buffers and opens
    // the backend's presentation; a negative result when any of it fails.
    static HRESULT Create(Direct3D* creator, HWND focusWindow,
                          const D3DPRESENT_PARAMETERS& parameters, Device** device);

    HRESULT GetDirect3D(IDirect3D8** direct3d) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** vertexBuffer) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                  DWORD stencil) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData,
                            UINT stride) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                          UINT primitiveCount) override;

    // Resources keep the device's memory alive, not its public count.
    void ResourceCreated() { ++resources; }
    void ResourceDestroyed();
    // A resource is about to be written or destroyed: the draws held from
    // this frame read it as it is, so they run now.
    void ResourceChanging() { RunHeld(); }

    // On (the default, unless TARVISK_FULL_FRAMES=1): a frame that repeats
    // the last one's calls keeps the last picture and is presented as
    // unchanged. Off: every frame is drawn in full, as benchmarks need.
    void KeepUnchangedPictures(bool keep);
    using RefCounted::Released;

    // What the device was created with, for tests and the backend's view.
    HWND DeviceWindow() const { return window; }
    const D3DPRESENT_PARAMETERS& Parameters() const { return parameters; }
    int DepthBufferBits() const { return depthBuffer.bits; }  // 0: no depth buffer

private:
    friend RefCounted;
    Device(Direct3D* creator, HWND window, const D3DPRESENT_PARAMETERS& parameters);
    ~Device() = default;
    void LastReleased();
    void Shutdown();
    D3DMATRIX* Transform(D3DTRANSFORMSTATETYPE state);
    // Clears and draws go through the frame record, which may hold them.
    void Submit(const FrameCall& call);
    void Run(const FrameCall& call);
    void RunHeld();
    // For anything that reads or writes the back buffer other than Clear
    // and DrawPrimitive: held calls run, and the next frame is drawn in full.
    void ForgetPicture();
    // At Present, before the cleared rows are filled: the rows that may
    // differ from the frame presented last.
    void FindChangedRows(platform::FrameImage* frame);

    Direct3D* creator;
    HWND window;
    D3DPRESENT_PARAMETERS parameters;
    unsigned resources = 0;
    bool shuttingDown = false;
    bool presentationOpen = false;
    bool inScene = false;

    ColourSurface backBuffer;
    DepthSurface depthBuffer;
    DeviceState state;
    VertexLayout layout;  // of state.vertexShader
    Texture* textures[kTextureStages] = {};
    VertexBuffer* stream = nullptr;
    UINT streamStride = 0;
    Pipeline pipeline;
    FrameRecord record;
    // The rows of the frame presented last that only a clear wrote, with
    // the value it wrote; empty when not known.
    std::vector<uint8_t> clearedRows;
    uint32_t clearedWord = 0;
};

}  // namespace d3d8
