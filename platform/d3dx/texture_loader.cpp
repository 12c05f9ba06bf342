// D3DX texture loading: an image file or a block of memory becomes a new
// texture of the image's own size with one level, X8R8G8B8 for an opaque
// image and A8R8G8B8 for one with transparency.
#include <d3dx8.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3dx/image_decode.h"

namespace {

// The whole file, refused unread when it is larger than any image we accept.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = size > 0 && static_cast<unsigned long>(size) <= d3dx::kMaxImageFileBytes &&
         std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    return ok;
}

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
        const size_t rowBytes = size_t{image.width} * 4;
        if (locked.pBits == nullptr || locked.Pitch < 0 ||
            static_cast<size_t>(locked.Pitch) < rowBytes) {
            result = D3DERR_INVALIDCALL;
        } else {
            for (uint32_t y = 0; y < image.height; ++y)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t{y} * locked.Pitch,
                            &image.pixels[size_t{y} * image.width], rowBytes);
        }
        created->UnlockRect(0);
    }
    if (FAILED(result)) {
        created->Release();
        return result;
    }
    *texture = created;
    return D3D_OK;
}

HRESULT CreateTextureFromBytes(IDirect3DDevice8* device, const void* data, size_t size,
                               IDirect3DTexture8** texture) {
    d3dx::DecodedImage image;
    if (!d3dx::DecodeImage(static_cast<const uint8_t*>(data), size, &image))
        return D3DXERR_INVALIDDATA;
    return CreateTextureFromImage(device, image, texture);
}

}  // namespace

HRESULT WINAPI D3DXCreateTextureFromFileA(IDirect3DDevice8* device, LPCSTR srcFile,
                                          IDirect3DTexture8** texture) {
    if (device == nullptr || srcFile == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(srcFile, &bytes)) return D3DXERR_INVALIDDATA;
    return CreateTextureFromBytes(device, bytes.data(), bytes.size(), texture);
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* device, LPCVOID srcData,
                                                 UINT srcDataSize, IDirect3DTexture8** texture) {
    if (device == nullptr || srcData == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    return CreateTextureFromBytes(device, srcData, srcDataSize, texture);
}
