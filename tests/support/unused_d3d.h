// SPDX-License-Identifier: MIT
// Test doubles' bases: every method of an interface, each refusing
// (D3DERR_INVALIDCALL, 0 or nothing), so that a double overrides only the
// calls it records.
#pragma once

#include <d3d8.h>

namespace test_support {

// Stands in for the Direct3D 8 object that lists adapters and creates devices. QueryInterface,
// AddRef and Release are not overridden here, so the struct stays abstract until a double supplies
// them and decides its own reference counting. The interface has no virtual destructor either, so
// a double must be deleted through its own type. Each override has to match d3d8.h exactly,
// calling convention included, or it does not compile.
struct UnusedDirect3D : IDirect3D8 {
    // D3DERR_INVALIDCALL is 0x8876086C; its top bit is set, so it is negative as an HRESULT and
    // FAILED() is true for it.
    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void*) override { return D3DERR_INVALIDCALL; }
    // With 0 adapters, a loop from 0 up to the count never runs its body, so enumerating code
    // finds nothing and meets no error.
    UINT STDMETHODCALLTYPE GetAdapterCount() override { return 0; }
    // The parameters have no names because no argument is looked at. The identifier structure
    // keeps whatever the caller had in it, so only the result tells that it was not filled.
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER8*) override {
        return D3DERR_INVALIDCALL;
    }
    // Agrees with EnumAdapterModes below: no modes are counted, and asking for one by index fails
    // as well.
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT) override { return 0; }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT, UINT, D3DDISPLAYMODE*) override {
        return D3DERR_INVALIDCALL;
    }
    // Desktop format and size stay unset, so code that derives a back buffer format from them
    // needs a double that overrides this.
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override {
        return D3DERR_INVALIDCALL;
    }
    // A refusal here reads as "this combination is not supported". Code that tries one format
    // after another therefore runs through its whole list and ends on its fallback path.
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                              BOOL) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                                                D3DFORMAT) override {
        return D3DERR_INVALIDCALL;
    }
    // Refuses each sample type alike, D3DMULTISAMPLE_NONE included.
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL,
                                                         D3DMULTISAMPLE_TYPE) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                                     D3DFORMAT) override {
        return D3DERR_INVALIDCALL;
    }
    // The capabilities are not cleared. A caller that skips the result would read limits such as
    // the largest texture size from its own uninitialised memory.
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS8*) override {
        return D3DERR_INVALIDCALL;
    }
    // A null monitor handle is the failure value here, as the return type has no room for an error
    // code.
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT) override { return nullptr; }
    // No device is made and the output pointer is not set to null: it keeps its earlier value. A
    // double that hands out a device must override this and write the pointer itself.
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                           IDirect3DDevice8**) override {
        return D3DERR_INVALIDCALL;
    }
};

// Stands in for the device, under the same rules as UnusedDirect3D: the IUnknown methods are left
// to the double. No state is kept between calls, so a value passed to a Set method cannot be read
// back by the matching Get until the double overrides both.
struct UnusedDevice : IDirect3DDevice8 {
    // This is neither D3DERR_DEVICELOST nor D3DERR_DEVICENOTRESET, so code that waits for a lost
    // device to return sees a different failure. A double for a working device has to return
    // D3D_OK here.
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override { return D3DERR_INVALIDCALL; }
    // Reads as no texture memory left, not as an error.
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override { return 0; }
    HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    // Hands out no interface and adds no reference, so after this failure the caller has nothing
    // to release.
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8**) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT, UINT, IDirect3DSurface8*) override {
        return D3DERR_INVALIDCALL;
    }
    // A void method has no way to refuse: the call simply vanishes, and a test notices it only if
    // its double overrides it.
    void STDMETHODCALLTYPE SetCursorPosition(UINT, UINT, DWORD) override {}
    // The result is the cursor's earlier visibility, not success or failure, so FALSE says that it
    // was hidden before the call.
    BOOL STDMETHODCALLTYPE ShowCursor(BOOL) override { return FALSE; }
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*,
                                                        IDirect3DSwapChain8**) override {
        return D3DERR_INVALIDCALL;
    }
    // The presentation parameters are left as passed. A real device may write the back buffer size
    // and count into them, so code relying on that needs an override.
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS*) override { return D3DERR_INVALIDCALL; }
    // Fails for each frame, so a render loop that checks this result takes its error path from the
    // first frame on.
    HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const RGNDATA*) override {
        return D3DERR_INVALIDCALL;
    }
    // On a real device a successful call adds a reference that the caller releases. Here there is
    // none, and releasing the untouched pointer would be an error in the caller.
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT, D3DBACKBUFFER_TYPE,
                                            IDirect3DSurface8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS*) override {
        return D3DERR_INVALIDCALL;
    }
    // Both gamma calls return nothing. After GetGammaRamp the caller's ramp still holds its old
    // contents and no result says so; a test that reads the ramp must fill it first or override
    // the method.
    void STDMETHODCALLTYPE SetGammaRamp(DWORD, const D3DGAMMARAMP*) override {}
    void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP*) override {}
    // The usual first override in a double for loading code, which can then hand out a texture
    // derived from UnusedTexture. Until then no texture exists and the output pointer is
    // unchanged.
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                            IDirect3DTexture8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                                  IDirect3DVolumeTexture8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                                IDirect3DCubeTexture8**) override {
        return D3DERR_INVALIDCALL;
    }
    // The counterpart for geometry: a double overrides this to hand out a buffer derived from
    // UnusedVertexBuffer.
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL,
                                                 IDirect3DVertexBuffer8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL,
                                                IDirect3DIndexBuffer8**) override {
        return D3DERR_INVALIDCALL;
    }
    // The surface-creating methods have no matching base struct in this header, so a double that
    // lets them succeed must bring its own surface.
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL,
                                                 IDirect3DSurface8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE,
                                                        IDirect3DSurface8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT, UINT, D3DFORMAT,
                                                 IDirect3DSurface8**) override {
        return D3DERR_INVALIDCALL;
    }
    // No pixels move, and neither the surfaces nor the rectangle array are touched, so null
    // pointers do no harm here.
    HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8*, const RECT*, UINT, IDirect3DSurface8*,
                                        const POINT*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8*,
                                            IDirect3DBaseTexture8*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8*) override {
        return D3DERR_INVALIDCALL;
    }
    // Takes no reference to either surface. A double that remembers them must call AddRef itself
    // if they have to outlive the caller's own references.
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8*, IDirect3DSurface8*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8**) override {
        return D3DERR_INVALIDCALL;
    }
    // BeginScene and EndScene do not track whether a scene is open. A test of their pairing has to
    // record both calls in its double.
    HRESULT STDMETHODCALLTYPE BeginScene() override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE EndScene() override { return D3DERR_INVALIDCALL; }
    // Nothing is cleared, whichever of target, depth and stencil the flags name.
    HRESULT STDMETHODCALLTYPE Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    // The matrix is not stored, so GetTransform and MultiplyTransform have nothing to work from.
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8*) override {
        return D3DERR_INVALIDCALL;
    }
    // Leaves the structure as it was. Code that saves the viewport, changes it and restores it
    // later would put back its own unset values if it ignored this result.
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetLight(DWORD, const D3DLIGHT8*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetLight(DWORD, D3DLIGHT8*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD, BOOL) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD, BOOL*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD, const float*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD, float*) override { return D3DERR_INVALIDCALL; }
    // Callers often ignore the result of setting a state, so a missing override can go unnoticed:
    // the code runs on and the test merely records nothing.
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE BeginStateBlock() override { return D3DERR_INVALIDCALL; }
    // No token is written. A caller that keeps the variable anyway would later pass an arbitrary
    // number to ApplyStateBlock or DeleteStateBlock.
    HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD, IDirect3DBaseTexture8**) override {
        return D3DERR_INVALIDCALL;
    }
    // The texture is neither remembered nor referenced, so its reference count is the same before
    // and after the call.
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD, IDirect3DBaseTexture8*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE,
                                                   DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    // Takes stage, state and value; a double that records them must keep all three, since the same
    // state exists separately for each stage.
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE,
                                                   DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    // The pass count is left unset as well as the call refused.
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD, void*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT, const PALETTEENTRY*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT, PALETTEENTRY*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT*) override {
        return D3DERR_INVALIDCALL;
    }
    // The draw calls fail without checking that a vertex shader, stream or texture was set before,
    // so they say nothing about the order of a caller's set-up.
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE, UINT, UINT, UINT,
                                                   UINT) override {
        return D3DERR_INVALIDCALL;
    }
    // Vertices come straight from the caller's memory here. That memory is not read; a double that
    // wants to inspect it must copy it during the call, because the caller may reuse it
    // afterwards.
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT,
                                                     const void*, D3DFORMAT, const void*,
                                                     UINT) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*,
                                              DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    // Writes no shader handle. In Direct3D 8 shaders are DWORD handles, not objects, so there is
    // no reference to release after a failure.
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD*, const DWORD*, DWORD*,
                                                 DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    // The DWORD is either a vertex format code or a handle from CreateVertexShader, and both are
    // refused alike.
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD, const void*, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD, void*, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD, void*, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD, void*, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    // The last argument is the stride in bytes. Like SetTexture, this holds no reference to what
    // it is given.
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT, IDirect3DVertexBuffer8*, UINT) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT, IDirect3DVertexBuffer8**, UINT*) override {
        return D3DERR_INVALIDCALL;
    }
    // In Direct3D 8 the base vertex index is set here together with the buffer, not passed to the
    // draw call, so a double that checks indexed drawing needs this value too.
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8*, UINT) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8**, UINT*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD*, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD, const void*, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD, void*, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD, void*, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT) override { return D3DERR_INVALIDCALL; }
};

// Base for texture doubles; the IUnknown methods are again left open, so the double chooses how
// references are counted and what the last Release does. It reports no levels and owns no pixel
// memory.
struct UnusedTexture : IDirect3DTexture8 {
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return D3DERR_INVALIDCALL; }
    // The return value is the previous priority, so 0 is an ordinary answer and not a refusal.
    DWORD STDMETHODCALLTYPE SetPriority(DWORD) override { return 0; }
    DWORD STDMETHODCALLTYPE GetPriority() override { return 0; }
    void STDMETHODCALLTYPE PreLoad() override {}
    // D3DRTYPE_FORCE_DWORD is 0x7FFFFFFF and names no real resource kind, so code that compares
    // the type with D3DRTYPE_TEXTURE finds no match.
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_FORCE_DWORD; }
    DWORD STDMETHODCALLTYPE SetLOD(DWORD) override { return 0; }
    DWORD STDMETHODCALLTYPE GetLOD() override { return 0; }
    // Zero levels, where a real texture has at least one: a loop over the levels does nothing.
    DWORD STDMETHODCALLTYPE GetLevelCount() override { return 0; }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT, D3DSURFACE_DESC*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT, IDirect3DSurface8**) override {
        return D3DERR_INVALIDCALL;
    }
    // pBits and Pitch stay unset, so the caller must not write any pixels after this. A double
    // that allows locking has to supply the memory, its pitch and normally UnlockRect as well.
    HRESULT STDMETHODCALLTYPE LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT*) override { return D3DERR_INVALIDCALL; }
};

// Base for vertex buffer doubles, with the resource methods answering as in UnusedTexture and the
// IUnknown methods left to the double.
struct UnusedVertexBuffer : IDirect3DVertexBuffer8 {
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return D3DERR_INVALIDCALL; }
    DWORD STDMETHODCALLTYPE SetPriority(DWORD) override { return 0; }
    DWORD STDMETHODCALLTYPE GetPriority() override { return 0; }
    void STDMETHODCALLTYPE PreLoad() override {}
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_FORCE_DWORD; }
    // The byte pointer is not written, not even to null, so testing it instead of the result would
    // not reveal the failure. An override must point it at memory large enough for what the caller
    // writes.
    HRESULT STDMETHODCALLTYPE Lock(UINT, UINT, BYTE**, DWORD) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC*) override { return D3DERR_INVALIDCALL; }
};

}  // namespace test_support
