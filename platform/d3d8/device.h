// SPDX-License-Identifier: MIT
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

// Implements the Direct3D 8 device interface on the CPU. State calls change what the device
// remembers, while clears and draws become FrameCall values that go through Submit to the frame
// record, which either holds them or lets Run carry them out on the back buffer and depth buffer.
// Held calls read textures and vertex buffers later than they were made, so a resource has to
// announce a change or its own end before it happens, and RunHeld then catches up. Present ends
// the frame, working out which rows and columns differ from the picture shown last. The object's
// life depends on two counts, the public one and the number of living resources.
class Direct3D;
class Texture;
class VertexBuffer;

// RefCounted takes Device itself as a template argument, so the base can call the private
// LastReleased without a virtual function. Its public count is separate from resources_, so the
// application's last Release and the freeing of the memory can be two different moments.
class Device final : public RefCounted<Device, IDirect3DDevice8> {
public:
    // Checks the presentation parameters, allocates the buffers and opens
    // the backend's presentation; a negative result when any of it fails.
    static HRESULT Create(Direct3D* creator, HWND focusWindow,
                          const D3DPRESENT_PARAMETERS& parameters, Device** device);

    // By COM rules the caller gets a reference of its own on the returned interface and has to
    // release it.
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** direct3d) override;
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DTexture8** texture) override;
    // The length is in bytes, not vertices: 100 vertices of 16 bytes need a length of 1600.
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer8** vertexBuffer) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    // A count of 0 with null rects stands for the whole viewport. The coordinates of the rects are
    // in pixels of the render target, not relative to the viewport.
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour,
                                    float z, DWORD stencil) override;
    // The frame's bookkeeping depends on order here: KeepDrawnParts has to look before the rows
    // drawn into are filled, and FindChangedRows before the cleared rows are, because filling
    // wipes out the difference each of them looks for.
    HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect,
                                      HWND destWindowOverride, const RGNDATA* dirtyRegion) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                           const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    // textures_ has kTextureStages slots, so a stage is a valid index only below that number. A
    // null texture is a legal argument and empties the stage.
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD* value) override;
    // CreateVertexShader is among the refused calls below, so a usable handle is a vertex format
    // code. For example 0x042, D3DFVF_XYZ with D3DFVF_DIFFUSE, means three floats and a colour, 12
    // + 4 = 16 bytes a vertex. layout_ is derived from this value, so the two have to change
    // together.
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) override;
    // The stride is the distance in bytes between vertices: with a stride of 24, vertex 3 begins
    // at byte 72. It is kept apart from the vertex format, and may be larger than the format
    // needs.
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData,
                                              UINT stride) override;
    // The count is of primitives, so the vertices read depend on the type: 10 triangles take 30
    // vertices as a list but 12 as a strip.
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                                            UINT primitiveCount) override;

    // What the device tells about itself and the little state beyond drawing
    // (device_queries.cpp).
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override;
    HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD bytes) override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT STDMETHODCALLTYPE
    GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                                  IDirect3DSurface8* cursorBitmap) override;
    void STDMETHODCALLTYPE SetCursorPosition(UINT xScreenSpace, UINT yScreenSpace,
                                             DWORD flags) override;
    // The result is whether the cursor was shown before the call, not whether the call worked, so
    // the device has to remember the last setting.
    BOOL STDMETHODCALLTYPE ShowCursor(BOOL show) override;
    HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* rasterStatus) override;
    void STDMETHODCALLTYPE SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
    void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* ramp) override;
    // Direct3D 8 puts the given matrix on the left of the current one, and vectors are rows, so
    // the given transform acts on a vertex first. Swapping the factors would turn a move followed
    // by a rotation into the reverse.
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state,
                                                const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* material) override;
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* passes) override;
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD devInfoId, void* devInfoStruct,
                                      DWORD devInfoStructSize) override;
    HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* handle) override;
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT streamNumber,
                                              IDirect3DVertexBuffer8** streamData,
                                              UINT* stride) override;
    // CreateIndexBuffer is among the refused calls below, so an application cannot get an index
    // buffer from this device to pass here.
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* indexData,
                                         UINT baseVertexIndex) override;
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** indexData,
                                         UINT* baseVertexIndex) override;
    // CreatePixelShader is refused below, which leaves 0, the handle for the fixed texture stages,
    // as the one an application can rightly hold.
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* handle) override;

    // Features the device does not have: each refuses as Direct3D 8 documents
    // for a device without it (device_unsupported.cpp).
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(
        D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DSwapChain8** swapChain) override;
    // As this refuses, an application that wants another size or format has to release the device
    // and create a new one.
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* presentationParameters) override;
    // With no back buffer surface handed out, an application cannot read or write the pixels
    // without the frame record knowing. Supporting this would mean running the held calls before
    // each such access.
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                            IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                  IDirect3DVolumeTexture8** volumeTexture) override;
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage,
                                                D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DCubeTexture8** cubeTexture) override;
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool,
                                                IDirect3DIndexBuffer8** indexBuffer) override;
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                 D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                                                 IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                        D3DMULTISAMPLE_TYPE multiSample,
                                                        IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                                 IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects,
                                        UINT rectCount, IDirect3DSurface8* destinationSurface,
                                        const POINT* destinationPoints) override;
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                            IDirect3DBaseTexture8* destinationTexture) override;
    HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* destinationSurface) override;
    // Because the target cannot be switched, the clears and draws of a frame all go to the one
    // back buffer and its depth buffer, and a recorded call need not name its target.
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* renderTarget,
                                              IDirect3DSurface8* newZStencil) override;
    HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** renderTarget) override;
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) override;
    HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT STDMETHODCALLTYPE GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override;
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float* plane) override;
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD index, float* plane) override;
    HRESULT STDMETHODCALLTYPE BeginStateBlock() override;
    HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* token) override;
    HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD token) override;
    HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD token) override;
    HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD token) override;
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) override;
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* clipStatus) override;
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* clipStatus) override;
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT paletteNumber,
                                                const PALETTEENTRY* entries) override;
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) override;
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT paletteNumber) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* paletteNumber) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex,
                                                   UINT vertexCount, UINT startIndex,
                                                   UINT primitiveCount) override;
    // The vertices lie in the caller's memory, which is only good during the call. A held draw
    // could not simply keep the pointer, as it can with a resource that reports its changes
    // through ResourceChanging.
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                              const void* vertexData, UINT vertexStride) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType,
                                                     UINT minVertexIndex, UINT vertexCount,
                                                     UINT primitiveCount, const void* indexData,
                                                     D3DFORMAT indexDataFormat,
                                                     const void* vertexData,
                                                     UINT vertexStride) override;
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT sourceStartIndex, UINT destinationIndex,
                                              UINT vertexCount,
                                              IDirect3DVertexBuffer8* destinationBuffer,
                                              DWORD flags) override;
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* declaration, const DWORD* function,
                                                 DWORD* handle, DWORD usage) override;
    HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD firstRegister, const void* constantData,
                                                      DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD firstRegister, void* constantData,
                                                      DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD handle, void* data,
                                                         DWORD* size) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD handle, void* data,
                                                      DWORD* size) override;
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* function, DWORD* handle) override;
    HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD firstRegister, const void* constantData,
                                                     DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD firstRegister, void* constantData,
                                                     DWORD constantCount) override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD handle, void* data,
                                                     DWORD* size) override;
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float* segmentCounts,
                                            const D3DRECTPATCH_INFO* info) override;
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float* segmentCounts,
                                           const D3DTRIPATCH_INFO* info) override;
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT handle) override;

    // Resources keep the device's memory alive, not its public count.
    void ResourceCreated() { ++resources_; }
    // Has to be called once for each ResourceCreated. When the public count is already gone, the
    // last such call may end the device's memory, so a resource must not use its device pointer
    // afterwards.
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
    HWND DeviceWindow() const { return window_; }
    // The reference points into the device, so it is good only while the device lives.
    const D3DPRESENT_PARAMETERS& Parameters() const { return parameters_; }
    int DepthBufferBits() const { return depthBuffer_.bits; }  // 0: no depth buffer
    // Kept for GetCreationParameters.
    void SetCreationParameters(const D3DDEVICE_CREATION_PARAMETERS& p) { creation_ = p; }

private:
    // The destructor and LastReleased are private, so RefCounted needs this to reach them, and
    // outside code cannot delete a device past its counts.
    friend RefCounted;
    // A constructor cannot return an HRESULT, so the steps that may fail belong in Create, the
    // public way to get a device.
    Device(Direct3D* creator, HWND window, const D3DPRESENT_PARAMETERS& parameters);
    // The default destructor frees the vectors and other members but does nothing for the raw
    // pointers. Whatever is held through creator_, textures_ or stream_ has to be let go before
    // the object is deleted.
    ~Device() = default;
    // The memory has to outlast this call while resources remain. If the application releases the
    // device with two textures alive, resources_ is 2, and the memory may go only after both have
    // called ResourceDestroyed.
    void LastReleased();
    void Shutdown();
    // The state numbers have wide gaps (view 2, projection 3, first texture 16, world 256), so
    // they cannot index an array directly and have to be mapped to a matrix.
    D3DMATRIX* Transform(D3DTRANSFORMSTATETYPE state);
    // Clears and draws go through the frame record, which may hold them.
    void Submit(const FrameCall& call);
    // Carries out the call at once, with no further holding, so anything it depends on must
    // already have been run.
    void Run(const FrameCall& call);
    // The order of the calls has to be kept, since a later draw may cover, blend with or be
    // depth-tested against an earlier one. ResourceChanging calls this without checking, so it
    // must also cope with nothing being held.
    void RunHeld();
    // At Present, before the cleared rows are filled: the rows that may
    // differ from the frame presented last, and their columns that may.
    void FindChangedRows(platform::FrameImage* frame, bool filledAtPresent);
    // At Present, before the rows drawn into are filled: of each row, the
    // columns outside which it holds only its clear.
    void KeepDrawnParts();

    Direct3D* creator_;
    HWND window_;
    // A copy, because the structure passed to Create belongs to the caller and may be gone once
    // that returns.
    D3DPRESENT_PARAMETERS parameters_;
    // Unsigned, so one ResourceDestroyed too many would wrap from 0 to 4294967295 and the device
    // would seem to have resources for good.
    unsigned resources_ = 0;
    // Letting go of a bound texture or buffer can destroy it on the spot, which calls back into
    // the device while it is still taking itself down.
    bool shuttingDown_ = false;
    // Stays false until the backend's presentation is open, so a device whose creation failed
    // earlier can be told from one that has something to close.
    bool presentationOpen_ = false;
    bool inScene_ = false;

    ColourSurface backBuffer_;
    // Its bits member is 0 when the application asked for no automatic depth buffer, so the object
    // exists either way and the value has to be checked.
    DepthSurface depthBuffer_;
    DeviceState state_;
    // Decoded once and kept, so that a draw need not take the format apart again. Left stale after
    // a change of format, it would make draws read vertex fields at wrong offsets.
    VertexLayout layout_;  // of state.vertexShader
    // A null entry means that no texture is bound to that stage, which is how every stage starts.
    // The pointers are to the concrete Texture, though the interface passes the base type.
    Texture* textures_[kTextureStages] = {};
    VertexBuffer* stream_ = nullptr;
    UINT streamStride_ = 0;
    Pipeline pipeline_;
    // Compares this frame's calls with the last one's, which is why drawing may wait: if the whole
    // frame turns out the same, the held calls need not be run at all.
    FrameRecord record_;
    // The rows of the frame presented last that only a clear wrote, with
    // the value it wrote; empty when not known.
    std::vector<uint8_t> clearedRows_;
    // One value serves all the rows in clearedRows_, and it means something only while that vector
    // is not empty.
    uint32_t clearedWord_ = 0;
    // Of each row, what KeepDrawnParts found, in this frame and the one
    // presented last; and the columns that changed between them.
    std::vector<platform::ColumnSpan> drawnParts_, lastDrawnParts_, changedColumns_;

    // All zero until SetCreationParameters is called, since neither Create nor the constructor
    // takes this structure.
    D3DDEVICE_CREATION_PARAMETERS creation_ = {};
    D3DMATERIAL8 material_ = {};
    bool cursorShown_ = false;
};

}  // namespace d3d8
