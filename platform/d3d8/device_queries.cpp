// SPDX-License-Identifier: MIT
// What the device tells about itself, and the little state beyond drawing
// that a program may set and read back.
#include "platform/d3d8/caps.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/direct3d.h"
#include "platform/d3d8/transform.h"
#include "platform/d3d8/vertex_buffer.h"

namespace d3d8 {
namespace {

// Textures live in system memory; this is what a program is told it may
// still allocate, rounded as documented to whole megabytes.
constexpr UINT kAvailableTextureMemory = 256u << 20;

}  // namespace

HRESULT Device::TestCooperativeLevel() {
    return D3D_OK;  // nothing is held in video memory, so the device is never lost
}

UINT Device::GetAvailableTextureMem() { return kAvailableTextureMemory; }

HRESULT Device::ResourceManagerDiscardBytes(DWORD) {
    return D3D_OK;  // managed resources have no video-memory copies to evict
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    FillDeviceCaps(creation_.DeviceType, caps);
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (mode == nullptr) return D3DERR_INVALIDCALL;
    if (parameters_.Windowed) return creator_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, mode);
    // Full screen, the display shows the back buffer's mode.
    const UINT rate = parameters_.FullScreen_RefreshRateInHz;
    *mode = {parameters_.BackBufferWidth, parameters_.BackBufferHeight, rate != 0 ? rate : 60,
             parameters_.BackBufferFormat};
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) {
    if (p == nullptr) return D3DERR_INVALIDCALL;
    *p = creation_;
    return D3D_OK;
}

void Device::SetCursorPosition(UINT, UINT, DWORD) {}  // there is no device cursor to move

BOOL Device::ShowCursor(BOOL show) {
    const BOOL was = cursorShown_ ? TRUE : FALSE;
    cursorShown_ = show != FALSE;
    return was;
}

HRESULT Device::GetRasterStatus(D3DRASTER_STATUS* status) {
    // The device cannot read the scan line (no D3DCAPS_READ_SCANLINE).
    if (status != nullptr) *status = {};
    return D3DERR_INVALIDCALL;
}

// Without gamma capabilities, a ramp set is ignored and the ramp read is
// the identity.
void Device::SetGammaRamp(DWORD, const D3DGAMMARAMP*) {}

void Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
    if (ramp == nullptr) return;
    for (int i = 0; i < 256; ++i)
        ramp->red[i] = ramp->green[i] = ramp->blue[i] = static_cast<WORD>(i * 257);
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    D3DMATRIX* slot = Transform(type);
    if (slot == nullptr || matrix == nullptr) return D3DERR_INVALIDCALL;
    *slot = Multiply(*matrix, *slot);  // the matrix given, then the one set
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* newMaterial) {
    if (newMaterial == nullptr) return D3DERR_INVALIDCALL;
    material_ = *newMaterial;  // kept, though without lighting it colours nothing
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL8* out) {
    if (out == nullptr) return D3DERR_INVALIDCALL;
    *out = material_;
    return D3D_OK;
}

HRESULT Device::ValidateDevice(DWORD* passes) {
    if (passes == nullptr) return D3DERR_INVALIDCALL;
    *passes = 1;  // one texture stage: every state the device accepts draws in one pass
    return D3D_OK;
}

HRESULT Device::GetInfo(DWORD, void* info, DWORD size) {
    if (info == nullptr || size == 0) return D3DERR_INVALIDCALL;
    return S_FALSE;  // as a retail runtime: success, with no driver information
}

HRESULT Device::GetVertexShader(DWORD* handle) {
    if (handle == nullptr) return D3DERR_INVALIDCALL;
    *handle = state_.vertexShader;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData,
                                UINT* stride) {
    if (streamNumber != 0 || streamData == nullptr || stride == nullptr) return D3DERR_INVALIDCALL;
    *streamData = stream_;
    if (stream_ != nullptr) stream_->AddRef();
    *stride = streamStride_;
    return D3D_OK;
}

// The device makes no index buffers: none can be set, and none is.
HRESULT Device::SetIndices(IDirect3DIndexBuffer8* indexData, UINT) {
    return indexData == nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) {
    if (indexData == nullptr || baseVertexIndex == nullptr) return D3DERR_INVALIDCALL;
    *indexData = nullptr;
    *baseVertexIndex = 0;
    return D3D_OK;
}

// Pixel shader 0 is the fixed-function pipeline, the only one there is.
HRESULT Device::SetPixelShader(DWORD handle) { return handle == 0 ? D3D_OK : D3DERR_INVALIDCALL; }

HRESULT Device::GetPixelShader(DWORD* handle) {
    if (handle == nullptr) return D3DERR_INVALIDCALL;
    *handle = 0;
    return D3D_OK;
}

}  // namespace d3d8
