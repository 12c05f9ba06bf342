// SPDX-License-Identifier: MIT
// D3DX texture loading: an image file or a block of memory becomes a new
// texture of the image's own size with one level, X8R8G8B8 for an opaque
// image and A8R8G8B8 for one with transparency.
#include <d3dx8.h>

#include "platform/d3dx/image_decode.h"
#include "platform/d3dx/image_file.h"

namespace {

HRESULT CreateTextureFromImage(IDirect3DDevice8* device, const d3dx::DecodedImage& image,
                               IDirect3DTexture8** texture) {
    const D3DFORMAT format = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    IDirect3DTexture8* created = nullptr;
    HRESULT result =
        device->CreateTexture(image.width, image.height, 1, 0, format, D3DPOOL_MANAGED, &created);
    if (FAILED(result)) return result;
    if (created == nullptr) return D3DERR_INVALIDCALL;

    D3DLOCKED_RECT locked = {};
    result = created->LockRect(0, &locked, nullptr, 0);
    if (SUCCEEDED(result)) {
        // Straight from the decoder's pixels into the texture.
        if (locked.pBits == nullptr || locked.Pitch < 0 ||
            static_cast<size_t>(locked.Pitch) < size_t{image.width} * 4)
            result = D3DERR_INVALIDCALL;
        else if (!image.CopyArgb(locked.pBits, static_cast<size_t>(locked.Pitch)))
            result = E_OUTOFMEMORY;
        created->UnlockRect(0);
    }
    if (FAILED(result)) {
        created->Release();
        return result;
    }
    *texture = created;
    return D3D_OK;
}

}  // namespace

HRESULT WINAPI D3DXCreateTextureFromFileA(IDirect3DDevice8* device, LPCSTR srcFile,
                                          IDirect3DTexture8** texture) {
    if (device == nullptr || srcFile == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    d3dx::DecodedImage image;
    {
        d3dx::FileBytes file;
        const HRESULT read = d3dx::ReadImageFile(srcFile, &file);
        if (FAILED(read)) return read;
        if (!d3dx::DecodeImage(file.data.get(), file.size, &image)) return D3DXERR_INVALIDDATA;
    }  // the file's bytes are gone before the texture is made
    return CreateTextureFromImage(device, image, texture);
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* device, LPCVOID srcData,
                                                 UINT srcDataSize, IDirect3DTexture8** texture) {
    if (device == nullptr || srcData == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    d3dx::DecodedImage image;
    if (!d3dx::DecodeImage(static_cast<const uint8_t*>(srcData), srcDataSize, &image))
        return D3DXERR_INVALIDDATA;
    return CreateTextureFromImage(device, image, texture);
}
