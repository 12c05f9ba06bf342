// SPDX-License-Identifier: MIT
// Our D3DX 8 stand-in: the matrix and vector types, the matrix helpers
// (single precision, row vectors, left-handed) and the texture loader.
#pragma once

#include <d3d8.h>

struct D3DXVECTOR3 : D3DVECTOR {
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float vx, float vy, float vz) {
        x = vx;
        y = vy;
        z = vz;
    }
};

struct D3DXMATRIX : D3DMATRIX {
    D3DXMATRIX() = default;  // left unfilled: a D3DX helper fills it before it is read
    D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
               float m24, float m31, float m32, float m33, float m34, float m41, float m42,
               float m43, float m44);

    float& operator()(UINT row, UINT column) { return m[row][column]; }
    float operator()(UINT row, UINT column) const { return m[row][column]; }
    bool operator==(const D3DXMATRIX& other) const;
    bool operator!=(const D3DXMATRIX& other) const { return !(*this == other); }
};

#define D3DX_PI ((float)3.141592654f)

D3DXMATRIX* WINAPI D3DXMatrixIdentity(D3DXMATRIX* out);
D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);
D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye,
                                      const D3DXVECTOR3* at, const D3DXVECTOR3* up);
D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect,
                                              float zNear, float zFar);

// Texture loading.
#define _FACDD 0x876
#define MAKE_DDHRESULT(code) ((HRESULT)((1u << 31) | (_FACDD << 16) | (code)))
#define D3DXERR_INVALIDDATA MAKE_DDHRESULT(2905)

// Decodes an image file (BMP, PNG, JPEG, TGA) into a new texture of the
// image's size with one level. On failure the texture pointer is untouched.
HRESULT WINAPI D3DXCreateTextureFromFileA(IDirect3DDevice8* device, LPCSTR srcFile,
                                          IDirect3DTexture8** texture);
HRESULT WINAPI D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* device, LPCVOID srcData,
                                                 UINT srcDataSize, IDirect3DTexture8** texture);
