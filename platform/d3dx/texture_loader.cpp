// Placeholder until the image decoder lands: every file is refused.
#include <d3dx8.h>

HRESULT WINAPI D3DXCreateTextureFromFileA(IDirect3DDevice8* device, LPCSTR srcFile,
                                          IDirect3DTexture8** texture) {
    if (device == nullptr || srcFile == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    return D3DXERR_INVALIDDATA;
}

HRESULT WINAPI D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* device, LPCVOID srcData,
                                                 UINT, IDirect3DTexture8** texture) {
    if (device == nullptr || srcData == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    return D3DXERR_INVALIDDATA;
}
