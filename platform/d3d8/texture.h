// SPDX-License-Identifier: MIT
// A texture: a chain of 32-bit ARGB levels in system memory. Sampling reads
// level 0 only (the device does not mip-map).
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/content_key.h"
#include "platform/d3d8/resource.h"

namespace d3d8 {

class Texture final : public Resource<Texture, IDirect3DTexture8> {
public:
    // Null when the arguments are bad (result in *why) or memory is short.
    static Texture* Create(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                           D3DFORMAT format, D3DPOOL pool, HRESULT* why);

    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD STDMETHODCALLTYPE SetLOD(DWORD lod) override;
    DWORD STDMETHODCALLTYPE GetLOD() override { return pool_ == D3DPOOL_MANAGED ? lod_ : 0; }
    DWORD STDMETHODCALLTYPE GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    // The device hands out no surfaces: levels are reached through LockRect.
    HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                       DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;
    HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* dirtyRect) override;
    // Level 0 as the sampler reads it: width × height texels, row after row.
    const uint32_t* Texels() const { return levels_[0].texels.get(); }
    // Level 0 stored by columns (height × width, column after column), made
    // when first asked for after a change; null while a level is locked or
    // when there is no memory for it. Spans whose texels step down the
    // texture read runs of it in place of gathers.
    const uint32_t* Columns() const;
    UINT Width() const { return levels_[0].width; }
    UINT Height() const { return levels_[0].height; }
    // Equal keys, equal contents; a new key each time while a level is locked.
    uint64_t ContentKey() const { return locked_ != 0 ? NewContentKey() : contentKey_; }

private:
    friend RefCounted<Texture, IDirect3DTexture8>;
    struct Level {
        UINT width, height;
        std::unique_ptr<uint32_t[]> texels;
        bool locked;
    };

    Texture(Device* device, DWORD usage, D3DFORMAT format, D3DPOOL pool, std::vector<Level> levels);
    ~Texture();

    DWORD usage_;
    D3DFORMAT format_;
    std::vector<Level> levels_;
    unsigned locked_ = 0;  // levels
    uint64_t contentKey_ = NewContentKey();
    mutable std::unique_ptr<uint32_t[]> columns_;
    mutable uint64_t columnsKey_ = 0;  // the content key the columns were made from
    DWORD lod_ = 0;                    // the most detailed level a managed texture keeps
};

}  // namespace d3d8
