// SPDX-License-Identifier: MIT
// Features the device does not have. Each method refuses with
// D3DERR_INVALIDCALL, as Direct3D 8 documents for a device whose
// capabilities (caps.cpp) lack the feature, and clears its out-pointers so
// that a caller never reads garbage: no additional swap chains or surfaces,
// no volume or cube textures, no index buffers, no lights or user clip
// planes, no state blocks, no palettes, no vertex or pixel shaders beyond
// the fixed-function ones, no patches, and no drawing from user memory.
#include "platform/d3d8/device.h"

namespace d3d8 {
namespace {

template <class T>
HRESULT Refuse(T** out) {
    if (out != nullptr) *out = nullptr;
    return D3DERR_INVALIDCALL;
}

}  // namespace

HRESULT Device::SetCursorProperties(UINT, UINT, IDirect3DSurface8*) {
    return D3DERR_INVALIDCALL;  // a cursor bitmap is a surface, and the device makes none
}

HRESULT Device::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain8** chain) {
    return Refuse(chain);
}

// The device's buffers are made once; a program that needs others
// releases the device and creates a new one.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS*) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetBackBuffer(UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
    return Refuse(surface);
}

HRESULT Device::CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                    IDirect3DVolumeTexture8** texture) {
    return Refuse(texture);
}

HRESULT Device::CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                  IDirect3DCubeTexture8** texture) {
    return Refuse(texture);
}

HRESULT Device::CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer8** buffer) {
    return Refuse(buffer);
}

HRESULT Device::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL,
                                   IDirect3DSurface8** surface) {
    return Refuse(surface);
}

HRESULT Device::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE,
                                          IDirect3DSurface8** surface) {
    return Refuse(surface);
}

HRESULT Device::CreateImageSurface(UINT, UINT, D3DFORMAT, IDirect3DSurface8** surface) {
    return Refuse(surface);
}

HRESULT Device::CopyRects(IDirect3DSurface8*, const RECT*, UINT, IDirect3DSurface8*, const POINT*) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture8*, IDirect3DBaseTexture8*) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::GetFrontBuffer(IDirect3DSurface8*) { return D3DERR_INVALIDCALL; }

HRESULT Device::SetRenderTarget(IDirect3DSurface8*, IDirect3DSurface8*) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** surface) { return Refuse(surface); }

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** surface) { return Refuse(surface); }

HRESULT Device::SetLight(DWORD, const D3DLIGHT8*) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetLight(DWORD, D3DLIGHT8*) { return D3DERR_INVALIDCALL; }

HRESULT Device::LightEnable(DWORD, BOOL) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetLightEnable(DWORD, BOOL*) { return D3DERR_INVALIDCALL; }

HRESULT Device::SetClipPlane(DWORD, const float*) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetClipPlane(DWORD, float*) { return D3DERR_INVALIDCALL; }

HRESULT Device::BeginStateBlock() { return D3DERR_INVALIDCALL; }

HRESULT Device::EndStateBlock(DWORD* token) {
    if (token != nullptr) *token = 0;
    return D3DERR_INVALIDCALL;
}

HRESULT Device::ApplyStateBlock(DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::CaptureStateBlock(DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::DeleteStateBlock(DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD* token) {
    if (token != nullptr) *token = 0;
    return D3DERR_INVALIDCALL;
}

HRESULT Device::SetClipStatus(const D3DCLIPSTATUS8*) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetClipStatus(D3DCLIPSTATUS8*) { return D3DERR_INVALIDCALL; }

HRESULT Device::SetPaletteEntries(UINT, const PALETTEENTRY*) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetPaletteEntries(UINT, PALETTEENTRY*) { return D3DERR_INVALIDCALL; }

HRESULT Device::SetCurrentTexturePalette(UINT) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetCurrentTexturePalette(UINT*) { return D3DERR_INVALIDCALL; }

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE, UINT, UINT, UINT, UINT) {
    return D3DERR_INVALIDCALL;  // no index buffer can be set
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, D3DFORMAT,
                                       const void*, UINT) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::CreateVertexShader(const DWORD*, const DWORD*, DWORD* handle, DWORD) {
    if (handle != nullptr) *handle = 0;
    return D3DERR_INVALIDCALL;
}

HRESULT Device::DeleteVertexShader(DWORD) {
    return D3DERR_INVALIDCALL;  // vertex format codes are not created, so not deleted
}

HRESULT Device::SetVertexShaderConstant(DWORD, const void*, DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetVertexShaderConstant(DWORD, void*, DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetVertexShaderDeclaration(DWORD, void*, DWORD*) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetVertexShaderFunction(DWORD, void*, DWORD*) { return D3DERR_INVALIDCALL; }

HRESULT Device::CreatePixelShader(const DWORD*, DWORD* handle) {
    if (handle != nullptr) *handle = 0;
    return D3DERR_INVALIDCALL;
}

HRESULT Device::DeletePixelShader(DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::SetPixelShaderConstant(DWORD, const void*, DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetPixelShaderConstant(DWORD, void*, DWORD) { return D3DERR_INVALIDCALL; }

HRESULT Device::GetPixelShaderFunction(DWORD, void*, DWORD*) { return D3DERR_INVALIDCALL; }

HRESULT Device::DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) {
    return D3DERR_INVALIDCALL;
}

HRESULT Device::DeletePatch(UINT) { return D3DERR_INVALIDCALL; }

}  // namespace d3d8
