// SPDX-License-Identifier: MIT
// An IDirect3DDevice8 that hands every call, slot for slot, to another
// device: the base of a wrapper that changes a few of them. IUnknown's three
// are the wrapper's own.
#pragma once

#include <windows.h>
#include <d3d8.h>

namespace platform::gdi {

// Passes device calls on to inner_ with arguments and results untouched, so a derived wrapper
// overrides just those it wants to change and calls the base version, or inner_, to reach the real
// device. Control runs one way: what the inner device does within a call does not come back
// through the wrapper, so overriding one method leaves related ones on the plain path. The pointer
// is the only state here, and its lifetime is left to the derived class, together with the
// reference count. Resources and handles handed out are the inner device's own, which is why they
// can be passed back in without unwrapping.
class ForwardingDevice : public IDirect3DDevice8 {
public:
    // Stores the pointer without AddRef, so whoever builds the wrapper must see that a reference
    // outlives it. Null is not checked for; the first forwarded call would go through it.
    explicit ForwardingDevice(IDirect3DDevice8* inner) : inner_(inner) {}
    // Does not release the inner device: a derived class that owns a reference gives it back
    // itself. Being virtual, it lets a delete through a ForwardingDevice pointer reach the derived
    // destructor; its slot comes after the interface's own, so COM callers find their methods
    // where they expect them.
    virtual ~ForwardingDevice() = default;
    // Lends the pointer without AddRef. Calls made on it go round the derived wrapper's overrides,
    // so anything those overrides record does not hear of them.
    IDirect3DDevice8* Inner() const { return inner_; }

    // This is how a program learns that the device is lost or ready to be reset. The answer is the
    // inner device's, so a wrapper that resets the device on its own must decide what the program
    // sees here.
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override {
        return inner_->TestCooperativeLevel();
    }
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override {
        return inner_->GetAvailableTextureMem();
    }
    HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD bytes) override {
        return inner_->ResourceManagerDiscardBytes(bytes);
    }
    // Hands out the inner device's parent with a reference for the caller to release. A device
    // created through that object is not wrapped by this class.
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** direct3d) override {
        return inner_->GetDirect3D(direct3d);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) override {
        return inner_->GetDeviceCaps(caps);
    }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* mode) override {
        return inner_->GetDisplayMode(mode);
    }
    HRESULT STDMETHODCALLTYPE
    GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override {
        return inner_->GetCreationParameters(parameters);
    }
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                                  IDirect3DSurface8* cursorBitmap) override {
        return inner_->SetCursorProperties(xHotSpot, yHotSpot, cursorBitmap);
    }
    void STDMETHODCALLTYPE SetCursorPosition(UINT xScreenSpace, UINT yScreenSpace,
                                             DWORD flags) override {
        inner_->SetCursorPosition(xScreenSpace, yScreenSpace, flags);
    }
    // The result is the cursor's earlier visibility, not an HRESULT, so FAILED and SUCCEEDED say
    // nothing about it.
    BOOL STDMETHODCALLTYPE ShowCursor(BOOL show) override { return inner_->ShowCursor(show); }
    // The swap chain comes unwrapped: its own Present does not pass through the Present override
    // below.
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(
        D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DSwapChain8** swapChain) override {
        return inner_->CreateAdditionalSwapChain(presentationParameters, swapChain);
    }
    // A successful reset puts the device's states back to their defaults, and resources in
    // D3DPOOL_DEFAULT must be released before it. A wrapper that holds references to such
    // resources, for instance through a DeviceRecord, has to drop them before this call goes
    // through. The parameters go on as the caller's own pointer, so what the inner device writes
    // into them reaches the caller.
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* presentationParameters) override {
        return inner_->Reset(presentationParameters);
    }
    // Null rectangles and a null window ask for the whole surface and the device's usual window;
    // they are passed on as null so that the inner device applies those defaults.
    HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect,
                                      HWND destWindowOverride,
                                      const RGNDATA* dirtyRegion) override {
        return inner_->Present(sourceRect, destRect, destWindowOverride, dirtyRegion);
    }
    // The surface carries a reference for the caller. One that is still held stands in the way of
    // a later Reset.
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                            IDirect3DSurface8** surface) override {
        return inner_->GetBackBuffer(backBuffer, type, surface);
    }
    HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* rasterStatus) override {
        return inner_->GetRasterStatus(rasterStatus);
    }
    void STDMETHODCALLTYPE SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override {
        inner_->SetGammaRamp(flags, ramp);
    }
    void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* ramp) override { inner_->GetGammaRamp(ramp); }
    // The texture is the inner device's own object, so asking it for its device gives the inner
    // one, not this wrapper. For the same reason SetTexture and UpdateTexture can forward it
    // unchanged.
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DTexture8** texture) override {
        return inner_->CreateTexture(width, height, levels, usage, format, pool, texture);
    }
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(
        UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
        D3DPOOL pool, IDirect3DVolumeTexture8** volumeTexture) override {
        return inner_->CreateVolumeTexture(width, height, depth, levels, usage, format, pool,
                                           volumeTexture);
    }
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage,
                                                D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DCubeTexture8** cubeTexture) override {
        return inner_->CreateCubeTexture(edgeLength, levels, usage, format, pool, cubeTexture);
    }
    // length counts bytes, not vertices: four vertices of 20 bytes need 80. Locks and writes on
    // the buffer go to it directly, so a wrapper cannot watch vertex data change from here.
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer8** vertexBuffer) override {
        return inner_->CreateVertexBuffer(length, usage, fvf, pool, vertexBuffer);
    }
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool,
                                                IDirect3DIndexBuffer8** indexBuffer) override {
        return inner_->CreateIndexBuffer(length, usage, format, pool, indexBuffer);
    }
    // Surfaces made here and by CreateDepthStencilSurface live in the default pool, so they have
    // to be released before a Reset.
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                 D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                                                 IDirect3DSurface8** surface) override {
        return inner_->CreateRenderTarget(width, height, format, multiSample, lockable, surface);
    }
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                        D3DMULTISAMPLE_TYPE multiSample,
                                                        IDirect3DSurface8** surface) override {
        return inner_->CreateDepthStencilSurface(width, height, format, multiSample, surface);
    }
    // Image surfaces live in system memory, so unlike the two kinds above they need not be
    // released for a Reset.
    HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                                 IDirect3DSurface8** surface) override {
        return inner_->CreateImageSurface(width, height, format, surface);
    }
    // sourceRects and destinationPoints are parallel arrays, with rectCount as their one length. A
    // wrapper that hands out surfaces of its own would have to unwrap both surface arguments here.
    HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects,
                                        UINT rectCount, IDirect3DSurface8* destinationSurface,
                                        const POINT* destinationPoints) override {
        return inner_->CopyRects(sourceSurface, sourceRects, rectCount, destinationSurface,
                                 destinationPoints);
    }
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                            IDirect3DBaseTexture8* destinationTexture) override {
        return inner_->UpdateTexture(sourceTexture, destinationTexture);
    }
    // Copies the picture into a surface the caller already has, so unlike GetBackBuffer it leaves
    // no new reference to release.
    HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* destinationSurface) override {
        return inner_->GetFrontBuffer(destinationSurface);
    }
    // Setting a new target also resets the viewport to cover it, without a call to SetViewport
    // below; a wrapper that tracks the viewport must account for it here. A null newZStencil
    // leaves the device without a depth buffer.
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* renderTarget,
                                              IDirect3DSurface8* newZStencil) override {
        return inner_->SetRenderTarget(renderTarget, newZStencil);
    }
    // As with the other getters that return an object, the caller gets a reference and must
    // release it.
    HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** renderTarget) override {
        return inner_->GetRenderTarget(renderTarget);
    }
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) override {
        return inner_->GetDepthStencilSurface(zStencilSurface);
    }
    // Draw calls belong between this and EndScene on the inner device, so a wrapper that adds
    // drawing of its own has to place it inside the program's pair.
    HRESULT STDMETHODCALLTYPE BeginScene() override { return inner_->BeginScene(); }
    HRESULT STDMETHODCALLTYPE EndScene() override { return inner_->EndScene(); }
    // A count of 0 with null rects clears the whole viewport. z and stencil matter only when flags
    // names their buffers.
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour,
                                    float z, DWORD stencil) override {
        return inner_->Clear(count, rects, flags, colour, z, stencil);
    }
    // The matrix comes by pointer, while DeviceRecord::Transform takes a reference: a wrapper that
    // records it must deal with null before dereferencing.
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                           const D3DMATRIX* matrix) override {
        return inner_->SetTransform(state, matrix);
    }
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state,
                                           D3DMATRIX* matrix) override {
        return inner_->GetTransform(state, matrix);
    }
    // Changes the device's transform without a SetTransform call. A wrapper that records
    // transforms has to override this as well and store the product, or its record falls behind;
    // DeviceRecord::FindTransform gives it the old matrix to multiply, and false when none was
    // recorded.
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state,
                                                const D3DMATRIX* matrix) override {
        return inner_->MultiplyTransform(state, matrix);
    }
    // The viewport, like the material, lights, clip planes and indices, is not among the state a
    // DeviceRecord keeps, so its Replay does not set them again after a reset.
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* viewport) override {
        return inner_->SetViewport(viewport);
    }
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* viewport) override {
        return inner_->GetViewport(viewport);
    }
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* material) override {
        return inner_->SetMaterial(material);
    }
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* material) override {
        return inner_->GetMaterial(material);
    }
    HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8* light) override {
        return inner_->SetLight(index, light);
    }
    HRESULT STDMETHODCALLTYPE GetLight(DWORD index, D3DLIGHT8* light) override {
        return inner_->GetLight(index, light);
    }
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override {
        return inner_->LightEnable(index, enable);
    }
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) override {
        return inner_->GetLightEnable(index, enable);
    }
    // plane points at four floats, the coefficients of the plane's equation, though its type shows
    // just one.
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float* plane) override {
        return inner_->SetClipPlane(index, plane);
    }
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD index, float* plane) override {
        return inner_->GetClipPlane(index, plane);
    }
    // Some states are floats passed as their bits in the DWORD, such as the fog distances: 1.0f
    // arrives as 0x3F800000. A wrapper that records the value must keep it as it stands, without
    // converting it.
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        return inner_->SetRenderState(state, value);
    }
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
        return inner_->GetRenderState(state, value);
    }
    // Until EndStateBlock, the inner device gathers Set calls into the block instead of applying
    // them. A wrapper that records state in its Set overrides would take those values for current
    // ones unless it watches this pair too.
    HRESULT STDMETHODCALLTYPE BeginStateBlock() override { return inner_->BeginStateBlock(); }
    HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* token) override {
        return inner_->EndStateBlock(token);
    }
    // Changes a group of states inside the inner device without calling the Set methods here, so a
    // record fed by those methods does not learn of it.
    HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD token) override {
        return inner_->ApplyStateBlock(token);
    }
    HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD token) override {
        return inner_->CaptureStateBlock(token);
    }
    // Tokens mean something to the inner device alone. Blocks are to be deleted before a Reset,
    // like resources in the default pool.
    HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD token) override {
        return inner_->DeleteStateBlock(token);
    }
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) override {
        return inner_->CreateStateBlock(type, token);
    }
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* clipStatus) override {
        return inner_->SetClipStatus(clipStatus);
    }
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* clipStatus) override {
        return inner_->GetClipStatus(clipStatus);
    }
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override {
        return inner_->GetTexture(stage, texture);
    }
    // Null unbinds the stage. The device keeps its own reference to a bound texture, separate from
    // the one DeviceRecord::Texture takes if a wrapper also records the call.
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override {
        return inner_->SetTexture(stage, texture);
    }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD* value) override {
        return inner_->GetTextureStageState(stage, type, value);
    }
    // Stage and type together name one state, which is why DeviceRecord keys it by the pair: the
    // same type on stages 0 and 1 makes two entries.
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD value) override {
        return inner_->SetTextureStageState(stage, type, value);
    }
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* passes) override {
        return inner_->ValidateDevice(passes);
    }
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD devInfoId, void* devInfoStruct,
                                      DWORD devInfoStructSize) override {
        return inner_->GetInfo(devInfoId, devInfoStruct, devInfoStructSize);
    }
    // entries is read as 256 colours; there is no count to say so.
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT paletteNumber,
                                                const PALETTEENTRY* entries) override {
        return inner_->SetPaletteEntries(paletteNumber, entries);
    }
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT paletteNumber,
                                                PALETTEENTRY* entries) override {
        return inner_->GetPaletteEntries(paletteNumber, entries);
    }
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT paletteNumber) override {
        return inner_->SetCurrentTexturePalette(paletteNumber);
    }
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* paletteNumber) override {
        return inner_->GetCurrentTexturePalette(paletteNumber);
    }
    // primitiveCount counts primitives, not vertices: 2 triangles use 6 vertices as a list but 4
    // as a strip.
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                                            UINT primitiveCount) override {
        return inner_->DrawPrimitive(primitiveType, startVertex, primitiveCount);
    }
    // The base vertex is not an argument here but comes from SetIndices: with a base of 100, index
    // 5 fetches vertex 105. minIndex and vertexCount describe the range of vertices the indices
    // touch, before the base is added.
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex,
                                                   UINT vertexCount, UINT startIndex,
                                                   UINT primitiveCount) override {
        return inner_->DrawIndexedPrimitive(primitiveType, minIndex, vertexCount, startIndex,
                                            primitiveCount);
    }
    // Draws from the caller's memory and leaves stream 0 unset afterwards, with no SetStreamSource
    // call. A wrapper that records streams has to note that here, for instance with a null buffer
    // for stream 0, or Replay would bind the earlier buffer again.
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                              const void* vertexData, UINT vertexStride) override {
        return inner_->DrawPrimitiveUP(primitiveType, primitiveCount, vertexData, vertexStride);
    }
    // Leaves both stream 0 and the index buffer unset afterwards. indexDataFormat decides how
    // indexData is read: 6 indices take 12 bytes as 16-bit values and 24 as 32-bit ones.
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType,
                                                     UINT minVertexIndex, UINT vertexCount,
                                                     UINT primitiveCount, const void* indexData,
                                                     D3DFORMAT indexDataFormat,
                                                     const void* vertexData,
                                                     UINT vertexStride) override {
        return inner_->DrawIndexedPrimitiveUP(primitiveType, minVertexIndex, vertexCount,
                                              primitiveCount, indexData, indexDataFormat,
                                              vertexData, vertexStride);
    }
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT sourceStartIndex, UINT destinationIndex,
                                              UINT vertexCount,
                                              IDirect3DVertexBuffer8* destinationBuffer,
                                              DWORD flags) override {
        return inner_->ProcessVertices(sourceStartIndex, destinationIndex, vertexCount,
                                       destinationBuffer, flags);
    }
    // A null function asks for fixed-function processing with the given declaration. The handle
    // written back belongs to the inner device.
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* declaration, const DWORD* function,
                                                 DWORD* handle, DWORD usage) override {
        return inner_->CreateVertexShader(declaration, function, handle, usage);
    }
    // In Direct3D 8 the handle is either a vertex format (FVF) code or a shader from
    // CreateVertexShader. Both travel in the same DWORD, so a single recorded value covers either
    // case.
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) override {
        return inner_->SetVertexShader(handle);
    }
    HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* handle) override {
        return inner_->GetVertexShader(handle);
    }
    // A handle that a wrapper has recorded stops being usable once it is deleted here, so
    // replaying it later would fail.
    HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD handle) override {
        return inner_->DeleteVertexShader(handle);
    }
    // constantCount counts registers of four floats, not bytes: a 4 by 4 matrix takes 4 registers,
    // 64 bytes.
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD firstRegister, const void* constantData,
                                                      DWORD constantCount) override {
        return inner_->SetVertexShaderConstant(firstRegister, constantData, constantCount);
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD firstRegister, void* constantData,
                                                      DWORD constantCount) override {
        return inner_->GetVertexShaderConstant(firstRegister, constantData, constantCount);
    }
    // size works both ways, as the room in data and as the length needed, so the caller's pointer
    // itself must reach the inner device.
    HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD handle, void* data,
                                                         DWORD* size) override {
        return inner_->GetVertexShaderDeclaration(handle, data, size);
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD handle, void* data,
                                                      DWORD* size) override {
        return inner_->GetVertexShaderFunction(handle, data, size);
    }
    // stride is the distance in bytes from one vertex to the next. DeviceRecord stores it beside
    // the buffer because Replay needs both to set the stream again.
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData,
                                              UINT stride) override {
        return inner_->SetStreamSource(streamNumber, streamData, stride);
    }
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT streamNumber,
                                              IDirect3DVertexBuffer8** streamData,
                                              UINT* stride) override {
        return inner_->GetStreamSource(streamNumber, streamData, stride);
    }
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* indexData,
                                         UINT baseVertexIndex) override {
        return inner_->SetIndices(indexData, baseVertexIndex);
    }
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** indexData,
                                         UINT* baseVertexIndex) override {
        return inner_->GetIndices(indexData, baseVertexIndex);
    }
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* function, DWORD* handle) override {
        return inner_->CreatePixelShader(function, handle);
    }
    // Unlike a vertex shader handle, this is never a vertex format code; 0 returns pixel work to
    // the texture stage states.
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD handle) override {
        return inner_->SetPixelShader(handle);
    }
    HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* handle) override {
        return inner_->GetPixelShader(handle);
    }
    HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD handle) override {
        return inner_->DeletePixelShader(handle);
    }
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD firstRegister, const void* constantData,
                                                     DWORD constantCount) override {
        return inner_->SetPixelShaderConstant(firstRegister, constantData, constantCount);
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD firstRegister, void* constantData,
                                                     DWORD constantCount) override {
        return inner_->GetPixelShaderConstant(firstRegister, constantData, constantCount);
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD handle, void* data,
                                                     DWORD* size) override {
        return inner_->GetPixelShaderFunction(handle, data, size);
    }
    // segmentCounts points at four floats, one for each edge of the patch; the triangular version
    // below reads three.
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float* segmentCounts,
                                            const D3DRECTPATCH_INFO* info) override {
        return inner_->DrawRectPatch(handle, segmentCounts, info);
    }
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float* segmentCounts,
                                           const D3DTRIPATCH_INFO* info) override {
        return inner_->DrawTriPatch(handle, segmentCounts, info);
    }
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT handle) override {
        return inner_->DeletePatch(handle);
    }

protected:
    // Set in the constructor and not reassigned in this class; protected, so overrides can use the
    // device directly. A wrapper that pointed it at another device would leave the program holding
    // textures, buffers and handles that belong to the old one.
    IDirect3DDevice8* inner_;
};

}  // namespace platform::gdi
