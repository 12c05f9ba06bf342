// An axis-aligned box given by a centre and three extents, with its 18
// vertices in a vertex buffer of its own and an optional texture.
#pragma once

#include <d3d8.h>

#include <cstdint>

// One vertex as the device reads it: position, diffuse colour, one set of
// texture coordinates.
struct BoxVertex {
    float x;
    float y;
    float z;
    uint32_t colour;
    float tu;
    float tv;
};

constexpr DWORD BoxVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr UINT BoxVertexCount = 18;
constexpr UINT BoxBufferBytes = BoxVertexCount * sizeof(BoxVertex);

static_assert(sizeof(BoxVertex) == 24, "the device reads 24-byte vertices");
static_assert(BoxVertexFormat == 0x142);
static_assert(BoxBufferBytes == 432);

class TexturedBox {
public:
    explicit TexturedBox(IDirect3DDevice8* device);
    virtual ~TexturedBox();

    TexturedBox(const TexturedBox&) = delete;
    TexturedBox& operator=(const TexturedBox&) = delete;

    HRESULT AllocateVertexBuffer();
    bool RebuildVertices();
    bool SetCentre(float x, float y, float z);
    bool SetDimensions(float width, float height, float depth);
    bool LoadTexture(const char* fileName);
    bool Draw();

    IDirect3DDevice8* device;  // not owned
    IDirect3DVertexBuffer8* vertexBuffer;
    IDirect3DTexture8* texture;
    float width;
    float height;
    float depth;
    float centreX;
    float centreY;
    float centreZ;
};
