// SPDX-License-Identifier: MIT
#include "platform/d3d8/texture.h"

#include <new>

#include "platform/d3d8/device.h"
#include "platform/d3d8/raster_conventions.h"
#include "platform/d3d8/span.h"

namespace d3d8 {
namespace {

// Halves the longer side until it reaches 1 and counts each size on the way, so the shorter side
// has no effect: 256 by 64 gives 256, 128 and so on down to 1, which is 9 levels.
UINT FullChainLength(UINT width, UINT height) {
    UINT levels = 1;
    for (UINT size = width > height ? width : height; size > 1; size >>= 1) ++levels;
    return levels;
}

// A level's texels, zeroed, with the spare ones that spans may read past the last.
std::unique_ptr<uint32_t[]> NewTexels(UINT width, UINT height) {
    // The width is widened before the multiplication so that the product is formed in size_t. A
    // failed allocation gives a null pointer rather than an exception, and both callers test for
    // it.
    return std::unique_ptr<uint32_t[]>(
        new (std::nothrow) uint32_t[static_cast<size_t>(width) * height + kTexelsReadPast]());
}

}  // namespace

Texture* Texture::Create(Device* device, UINT width, UINT height, UINT levelCount, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool, HRESULT* why) {
    *why = D3DERR_INVALIDCALL;
    if (width == 0 || height == 0 || width > kRaster.maxTextureSize ||
        height > kRaster.maxTextureSize)
        return nullptr;
    if (format != D3DFMT_X8R8G8B8 && format != D3DFMT_A8R8G8B8) return nullptr;
    // Rendering into a texture or using one as a depth buffer is not offered.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0) return nullptr;
    // The cast turns a negative pool value into a large one, so a single comparison rejects both
    // ends of the range.
    if (static_cast<unsigned>(pool) > D3DPOOL_SYSTEMMEM) return nullptr;
    const UINT fullChain = FullChainLength(width, height);
    // Zero asks for the whole chain, down to 1 by 1.
    if (levelCount == 0) levelCount = fullChain;
    if (levelCount > fullChain) return nullptr;

    *why = E_OUTOFMEMORY;  // for the texture's own records
    std::vector<Level> levels;
    try {
        // Reserving here keeps the push_back calls below within capacity, so this is the only
        // place where the vector has to allocate.
        levels.reserve(levelCount);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    UINT w = width, h = height;
    for (UINT i = 0; i < levelCount; ++i) {
        std::unique_ptr<uint32_t[]> texels = NewTexels(w, h);
        if (!texels) {
            *why = D3DERR_OUTOFVIDEOMEMORY;
            return nullptr;
        }
        levels.push_back({w, h, std::move(texels), false});
        // Each side halves, rounding down, and stops at 1: 8 by 2 is followed by 4 by 1, 2 by 1
        // and 1 by 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // *why still holds E_OUTOFMEMORY here, even on success, so the returned pointer alone tells
    // whether a texture was made.
    return new (std::nothrow) Texture(device, usage, format, pool, std::move(levels));
}

Texture::Texture(Device* device, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                 std::vector<Level> levels)
    : Resource(device, pool), usage_(usage), format_(format), levels_(std::move(levels)) {}

DWORD Texture::SetLOD(DWORD newLod) {
    if (pool_ != D3DPOOL_MANAGED) return 0;  // only managed textures have a level of detail
    const DWORD old = lod_;
    // A value past the chain becomes the last level: with 4 levels, 9 is kept as 3. Create makes
    // at least one level, so the subtraction cannot wrap.
    lod_ = newLod < levels_.size() ? newLod : static_cast<DWORD>(levels_.size() - 1);
    return old;
}

HRESULT Texture::GetSurfaceLevel(UINT, IDirect3DSurface8** surface) {
    if (surface != nullptr) *surface = nullptr;
    return D3DERR_INVALIDCALL;
}

// Draws the device holds may still read the texels.
Texture::~Texture() { Owner()->ResourceChanging(); }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
    const Level& l = levels_[level];
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = l.width * l.height * 4;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = l.width;
    desc->Height = l.height;
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD) {
    if (lockedRect == nullptr || level >= levels_.size()) return D3DERR_INVALIDCALL;
    Level& l = levels_[level];
    if (l.locked) return D3DERR_INVALIDCALL;
    LONG left = 0, top = 0;
    if (rect != nullptr) {
        // Right and bottom are exclusive, and empty rectangles are refused. The signed tests come
        // first, so the casts only see positive values.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || static_cast<UINT>(rect->right) > l.width ||
            static_cast<UINT>(rect->bottom) > l.height)
            return D3DERR_INVALIDCALL;
        left = rect->left;
        top = rect->top;
    }
    // Called once the arguments have passed, so a refused lock disturbs nothing, and before the
    // caller gets a pointer through which it can change texels that held draws may still read.
    Owner()->ResourceChanging();
    l.locked = true;
    ++locked_;
    lockedRect->Pitch = static_cast<INT>(l.width * 4);
    // The pitch stays that of the whole level even for a rectangle: in a level 64 wide, left 3 and
    // top 2 start at texel 2 * 64 + 3 = 131, with rows 256 bytes apart.
    lockedRect->pBits = l.texels.get() + static_cast<size_t>(top) * l.width + left;
    return D3D_OK;
}

const uint32_t* Texture::Columns() const {
    if (locked_ != 0) return nullptr;
    const Level& l = levels_[0];
    // The buffer is kept and refilled in place, since the size of level 0 never changes. If the
    // allocation fails the key stays as it was, and the next call tries again.
    if (!columns_ || columnsKey_ != contentKey_) {
        if (!columns_) columns_ = NewTexels(l.height, l.width);
        if (!columns_) return nullptr;
        // In a level 4 wide and 2 high, the texel at u 2, v 1 moves from index 1 * 4 + 2 = 6 to 2
        // * 2 + 1 = 5.
        for (UINT v = 0; v < l.height; ++v)
            for (UINT u = 0; u < l.width; ++u)
                columns_[static_cast<size_t>(u) * l.height + v] =
                    l.texels[static_cast<size_t>(v) * l.width + u];
        columnsKey_ = contentKey_;
    }
    return columns_.get();
}

HRESULT Texture::AddDirtyRect(const RECT*) {
    return D3D_OK;  // the sampler reads the texels themselves: nothing to upload
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels_.size() || !levels_[level].locked) return D3DERR_INVALIDCALL;
    levels_[level].locked = false;
    --locked_;
    // Each unlock counts as a change, whichever level it was and whether or not anything was
    // written, so the next Columns call copies afresh.
    contentKey_ = NewContentKey();
    return D3D_OK;
}

}  // namespace d3d8
