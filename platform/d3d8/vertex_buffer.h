// SPDX-License-Identifier: MIT
// A vertex buffer: a block of bytes in system memory, locked for writing.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <memory>

#include "platform/d3d8/content_key.h"
#include "platform/d3d8/resource.h"

namespace d3d8 {

class VertexBuffer final : public Resource<VertexBuffer, IDirect3DVertexBuffer8> {
public:
    // Null when the arguments are bad (result in *why) or memory is short.
    static VertexBuffer* Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                HRESULT* why);

    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data,
                                   DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    const BYTE* Data() const { return bytes_.get(); }
    UINT Length() const { return length_; }
    // Equal keys, equal contents; a new key each time while it is locked.
    uint64_t ContentKey() const { return locks_ != 0 ? NewContentKey() : contentKey_; }

private:
    friend RefCounted<VertexBuffer, IDirect3DVertexBuffer8>;
    VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                 std::unique_ptr<BYTE[]> bytes);
    ~VertexBuffer();

    UINT length_;
    DWORD usage_;
    DWORD fvf_;
    std::unique_ptr<BYTE[]> bytes_;
    unsigned locks_ = 0;
    uint64_t contentKey_ = NewContentKey();
};

}  // namespace d3d8
