// SPDX-License-Identifier: MIT
#include "platform/d3d8/vertex_buffer.h"

#include <new>

#include "platform/d3d8/device.h"
#include "platform/d3d8/vertex_format.h"

namespace d3d8 {
namespace {

// Far beyond any real use; keeps a bad length from becoming a huge allocation.
constexpr UINT kMaxVertexBufferBytes = 64u << 20;

// The vertex-data format code that a vertex buffer's description carries.
constexpr D3DFORMAT kVertexDataFormat = static_cast<D3DFORMAT>(100);

}  // namespace

VertexBuffer* VertexBuffer::Create(Device* device, UINT length, DWORD usage, DWORD fvf,
                                   D3DPOOL pool, HRESULT* why) {
    *why = D3DERR_INVALIDCALL;
    if (length == 0 || static_cast<unsigned>(pool) > D3DPOOL_SYSTEMMEM) return nullptr;
    if (fvf != 0) {
        VertexLayout layout;
        if (!ParseVertexFormat(fvf, &layout) || length < layout.size) return nullptr;
    }
    if (length > kMaxVertexBufferBytes) {
        *why = D3DERR_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[length]());
    if (!bytes) {
        *why = D3DERR_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    *why = E_OUTOFMEMORY;  // for the buffer's own record
    return new (std::nothrow) VertexBuffer(device, length, usage, fvf, pool, std::move(bytes));
}

VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                           std::unique_ptr<BYTE[]> bytes)
    : Resource(device, pool), length_(length), usage_(usage), fvf_(fvf), bytes_(std::move(bytes)) {}

// Draws the device holds may still read the bytes.
VertexBuffer::~VertexBuffer() { Owner()->ResourceChanging(); }

HRESULT VertexBuffer::Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    *data = nullptr;
    // Size 0 locks from the offset to the end of the buffer.
    const unsigned long long end =
        sizeToLock == 0 ? length_ : static_cast<unsigned long long>(offsetToLock) + sizeToLock;
    if (offsetToLock >= length_ || end > length_) return D3DERR_INVALIDCALL;
    Owner()->ResourceChanging();
    ++locks_;
    *data = bytes_.get() + offsetToLock;
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
    if (locks_ == 0) return D3DERR_INVALIDCALL;
    --locks_;
    contentKey_ = NewContentKey();
    return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    desc->Format = kVertexDataFormat;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = length_;
    desc->FVF = fvf_;
    return D3D_OK;
}

}  // namespace d3d8
