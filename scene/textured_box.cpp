#include "scene/textured_box.h"

#include <d3dx8.h>

#include <cstring>

namespace {

constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

}  // namespace

TexturedBox::TexturedBox(IDirect3DDevice8* device)
    : device(device),
      vertexBuffer(nullptr),
      texture(nullptr),
      width(20.0f),
      height(10.0f),
      depth(10.0f),
      centreX(0.0f),
      centreY(0.0f),
      centreZ(0.0f) {
    if (SUCCEEDED(AllocateVertexBuffer())) RebuildVertices();
}

TexturedBox::~TexturedBox() {
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    if (vertexBuffer != nullptr) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
}

HRESULT TexturedBox::AllocateVertexBuffer() {
    // The device's own failure code is not passed on.
    if (device == nullptr) return E_FAIL;
    const HRESULT result = device->CreateVertexBuffer(BoxBufferBytes, 0, BoxVertexFormat,
                                                      D3DPOOL_DEFAULT, &vertexBuffer);
    return FAILED(result) ? E_FAIL : S_OK;
}

bool TexturedBox::RebuildVertices() {
    // A box whose buffer could not be created keeps its new fields only.
    if (vertexBuffer == nullptr) return false;

    const float xMin = centreX - width / 2.0f, xMax = centreX + width / 2.0f;
    const float yMin = centreY - height / 2.0f, yMax = centreY + height / 2.0f;
    const float zMin = centreZ - depth / 2.0f, zMax = centreZ + depth / 2.0f;

    // Top, the band of four sides (closed by repeating its first two
    // records), bottom. Colours belong to the corners, texture coordinates
    // to the faces.
    const BoxVertex vertices[BoxVertexCount] = {
        {xMin, yMax, zMin, kBlue, 0, 1},  {xMin, yMax, zMax, kRed, 0, 0},
        {xMax, yMax, zMin, kRed, 1, 1},   {xMax, yMax, zMax, kGreen, 1, 0},

        {xMin, yMin, zMin, kRed, 0, 1},   {xMin, yMax, zMin, kBlue, 0, 0},
        {xMax, yMin, zMin, kGreen, 1, 1}, {xMax, yMax, zMin, kRed, 1, 0},
        {xMax, yMin, zMax, kBlue, 0, 1},  {xMax, yMax, zMax, kGreen, 0, 0},
        {xMin, yMin, zMax, kGreen, 1, 1}, {xMin, yMax, zMax, kRed, 1, 0},
        {xMin, yMin, zMin, kRed, 0, 1},   {xMin, yMax, zMin, kBlue, 0, 0},

        {xMax, yMin, zMin, kGreen, 0, 1}, {xMax, yMin, zMax, kBlue, 0, 0},
        {xMin, yMin, zMin, kRed, 1, 1},   {xMin, yMin, zMax, kGreen, 1, 0},
    };

    BYTE* data = nullptr;
    if (FAILED(vertexBuffer->Lock(0, BoxBufferBytes, &data, 0))) return false;
    std::memcpy(data, vertices, BoxBufferBytes);
    vertexBuffer->Unlock();
    return true;
}

bool TexturedBox::SetCentre(float x, float y, float z) {
    centreX = x;
    centreY = y;
    centreZ = z;
    RebuildVertices();
    return true;
}

bool TexturedBox::SetDimensions(float newWidth, float newHeight, float newDepth) {
    width = newWidth;
    height = newHeight;
    depth = newDepth;
    RebuildVertices();
    return true;
}

bool TexturedBox::LoadTexture(const char* fileName) {
    // Loaded into a local first, so that a second successful load releases
    // the texture it replaces and a failed one leaves the box as it was.
    IDirect3DTexture8* loaded = nullptr;
    if (FAILED(D3DXCreateTextureFromFileA(device, fileName, &loaded))) return false;
    if (texture != nullptr) texture->Release();
    texture = loaded;
    return true;
}

bool TexturedBox::Draw() {
    // Without a buffer there is nothing to bind or draw.
    if (vertexBuffer == nullptr) return true;
    device->SetStreamSource(0, vertexBuffer, sizeof(BoxVertex));
    device->SetVertexShader(BoxVertexFormat);
    if (texture != nullptr) {
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    } else {
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 8);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 14, 2);
    return true;
}
