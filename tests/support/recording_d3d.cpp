// SPDX-License-Identifier: MIT
#include "support/recording_d3d.h"

#include <cstring>

#include "platform/d3d8/raster_conventions.h"

namespace test_support {

namespace {
// Implements the fake device and the vertex buffers and textures it hands out. A device call here
// first appends its name and arguments to the shared log, then returns a result preset by the test
// or does its small share of work, so failed attempts are logged too. Args builds the bracketed
// part: the values 22 and 3 become "(22,3)". Created resources have real memory and stay with the
// device until it is destroyed, so a test can read what was written to them even after their
// release.
std::string Args(std::initializer_list<long long> values) {
    std::string text = "(";
    bool first = true;
    for (long long value : values) {
        if (!first) text += ",";
        text += std::to_string(value);
        first = false;
    }
    return text + ")";
}
}  // namespace

std::vector<std::string> CallLog::Matching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    // The search is pinned to position 0, so only a true prefix counts. "SetTexture" also finds
    // the SetTextureStageState calls; "SetTexture(" keeps them apart.
    return found;
}

HRESULT RecordingVertexBuffer::Lock(UINT offset, UINT size, BYTE** out, DWORD flags) {
    log->Add("VertexBuffer::Lock" + Args({offset, size, flags}));
    // A preset failure leaves the caller's pointer unwritten.
    if (FAILED(lockResult)) return lockResult;
    // Subtracting after the first test cannot wrap, whereas offset + size could. With 100 bytes,
    // offset 90 and size 20 fail because 20 > 10.
    if (offset > data.size() || size > data.size() - offset) return D3DERR_INVALIDCALL;
    *out = data.data() + offset;
    return D3D_OK;
}

HRESULT RecordingVertexBuffer::Unlock() {
    log->Add("VertexBuffer::Unlock");
    return D3D_OK;
}

HRESULT RecordingVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    std::memset(desc, 0, sizeof *desc);
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Size = static_cast<UINT>(data.size());
    return D3D_OK;
}

// A width of 100 gives a pitch of 412 bytes, 12 of them padding. The bits are sized from the pitch
// member, so pitch must stay declared before bits in the class.
RecordingTexture::RecordingTexture(CallLog* log, UINT width, UINT height, D3DFORMAT format)
    : Recorded(log, "Texture"),
      width(width),
      height(height),
      format(format),
      pitch(static_cast<INT>(width * 4 + 12)),
      bits(size_t{height} * pitch) {}

HRESULT RecordingTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || desc == nullptr) return D3DERR_INVALIDCALL;
    std::memset(desc, 0, sizeof *desc);
    desc->Format = format;
    desc->Type = D3DRTYPE_SURFACE;
    // Counts the row padding as well: a 2 by 2 texture reports 40 bytes, not 16.
    desc->Size = static_cast<UINT>(bits.size());
    desc->Width = width;
    desc->Height = height;
    return D3D_OK;
}

HRESULT RecordingTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                   DWORD flags) {
    log->Add("Texture::LockRect" + Args({level, rect != nullptr, flags}));
    if (FAILED(lockResult)) return lockResult;
    // Only the whole of level 0 can be locked. The empty test catches textures made from a name
    // alone, which have no memory to hand out.
    if (level != 0 || locked == nullptr || rect != nullptr || bits.empty())
        return D3DERR_INVALIDCALL;
    locked->Pitch = pitch;
    locked->pBits = bits.data();
    return D3D_OK;
}

HRESULT RecordingTexture::UnlockRect(UINT level) {
    log->Add("Texture::UnlockRect" + Args({level}));
    return level == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

uint32_t RecordingTexture::Pixel(UINT x, UINT y) const {
    uint32_t word = 0;
    // Steps by pitch between rows: at width 100, pixel (2, 1) starts at byte 412 + 8 = 420. The
    // coordinates are not checked, so they must lie inside the texture.
    std::memcpy(&word, &bits[size_t{y} * pitch + size_t{x} * 4], 4);
    return word;
}

RecordingDevice::~RecordingDevice() {
    // Deletes whatever the reference counts say, since Release never does; pointers to these
    // objects end with the device.
    for (RecordingVertexBuffer* buffer : buffers) delete buffer;
    for (RecordingTexture* texture : textures) delete texture;
}

HRESULT RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                       D3DFORMAT format, D3DPOOL pool,
                                       IDirect3DTexture8** texture) {
    log->Add("CreateTexture" + Args({width, height, levels, usage, format, pool}));
    if (FAILED(createTextureResult)) return createTextureResult;
    if (width == 0 || height == 0 || width > d3d8::kRaster.maxTextureSize ||
        height > d3d8::kRaster.maxTextureSize)
        return D3DERR_INVALIDCALL;
    auto* created = new RecordingTexture(log, width, height, format);
    // Copied at creation, so a later change to textureLockResult reaches only textures created
    // after it.
    created->lockResult = textureLockResult;
    textures.push_back(created);
    *texture = created;
    return D3D_OK;
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer8** buffer) {
    log->Add("CreateVertexBuffer" + Args({length, usage, fvf, pool}));
    if (FAILED(createVertexBufferResult)) return createVertexBufferResult;
    auto* created = new RecordingVertexBuffer(log, length);
    buffers.push_back(created);
    *buffer = created;
    return D3D_OK;
}

HRESULT RecordingDevice::BeginScene() {
    log->Add("BeginScene");
    return D3D_OK;
}

HRESULT RecordingDevice::EndScene() {
    log->Add("EndScene");
    return D3D_OK;
}

HRESULT RecordingDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour,
                               float z, DWORD stencil) {
    // The log holds whole numbers, so depth is written in thousandths: 1.0 appears as 1000 and 0.5
    // as 500.
    log->Add("Clear" + Args({count, rects != nullptr, flags, colour,
                             static_cast<long long>(z * 1000), stencil}));
    return D3D_OK;
}

HRESULT RecordingDevice::Present(const RECT* source, const RECT* dest, HWND window,
                                 const RGNDATA* region) {
    // Pointers are logged as 1 or 0 for given or null, as addresses would differ from run to run.
    log->Add("Present" +
             Args({source != nullptr, dest != nullptr, window != nullptr, region != nullptr}));
    return presentResult;
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    log->Add("SetTransform" + Args({state}));
    // The log line names only the state; the matrix goes here, in the same order as the
    // SetTransform lines. It is read at once, so it must not be null.
    transforms.push_back(*matrix);
    return D3D_OK;
}

HRESULT RecordingDevice::SetViewport(const D3DVIEWPORT8*) {
    log->Add("SetViewport");
    return D3D_OK;
}

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    log->Add("SetRenderState" + Args({state, value}));
    return D3D_OK;
}

HRESULT RecordingDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    log->Add("SetTexture" + Args({stage, texture != nullptr}));
    return D3D_OK;
}

HRESULT RecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                              DWORD value) {
    log->Add("SetTextureStageState" + Args({stage, type, value}));
    return D3D_OK;
}

HRESULT RecordingDevice::SetVertexShader(DWORD handle) {
    log->Add("SetVertexShader" + Args({handle}));
    return D3D_OK;
}

HRESULT RecordingDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    log->Add("SetStreamSource" + Args({stream, buffer != nullptr, stride}));
    return D3D_OK;
}

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
    log->Add("DrawPrimitive" + Args({type, start, count}));
    return D3D_OK;
}

}  // namespace test_support
