// SPDX-License-Identifier: MIT
// Our Direct3D 8 device capabilities record and the capability bits the
// software device reports (Linux only: on Windows the platform's own header
// is used).
#pragma once

#include <d3d8types.h>

// Describes one device as a flat record: 32-bit capability masks mixed with integer limits,
// floating-point ranges and shader versions. The constants after it are mostly single bits, to be
// ORed together into a mask and tested one at a time with AND. One set of constants can serve two
// fields, as the comparison bits do for depth and alpha. Programs read the members by offset, so
// their order and sizes are a binary contract.
typedef struct _D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals;
    DWORD CursorCaps;
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps;
    DWORD RasterCaps;
    DWORD ZCmpCaps;
    DWORD SrcBlendCaps;
    DWORD DestBlendCaps;
    DWORD AlphaCmpCaps;
    DWORD ShadeCaps;
    DWORD TextureCaps;
    DWORD TextureFilterCaps;
    DWORD CubeTextureFilterCaps;
    DWORD VolumeTextureFilterCaps;
    DWORD TextureAddressCaps;
    DWORD VolumeTextureAddressCaps;
    DWORD LineCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxVolumeExtent;
    DWORD MaxTextureRepeat;
    DWORD MaxTextureAspectRatio;
    DWORD MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft;
    float GuardBandTop;
    float GuardBandRight;
    float GuardBandBottom;
    float ExtentsAdjust;
    DWORD StencilCaps;
    // Not purely flags: the low sixteen bits hold a count, so mask with
    // D3DFVFCAPS_TEXCOORDCOUNTMASK and compare the number.
    DWORD FVFCaps;
    DWORD TextureOpCaps;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD VertexProcessingCaps;
    DWORD MaxActiveLights;
    DWORD MaxUserClipPlanes;
    DWORD MaxVertexBlendMatrices;
    DWORD MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
    DWORD MaxStreams;
    DWORD MaxStreamStride;
    DWORD VertexShaderVersion;
    DWORD MaxVertexShaderConst;
    DWORD PixelShaderVersion;
    float MaxPixelShaderValue;
} D3DCAPS8;

// DevCaps.
#define D3DDEVCAPS_EXECUTESYSTEMMEMORY 0x00000010L
#define D3DDEVCAPS_TLVERTEXSYSTEMMEMORY 0x00000040L
#define D3DDEVCAPS_TEXTURESYSTEMMEMORY 0x00000100L
#define D3DDEVCAPS_DRAWPRIMTLVERTEX 0x00000400L

// PrimitiveMiscCaps.
#define D3DPMISCCAPS_MASKZ 0x00000002L
#define D3DPMISCCAPS_CULLNONE 0x00000010L
// The bit is 0x10 shifted left by the D3DCULL value less one, so D3DCULL_CW, which is 2, gives
// 0x20.
#define D3DPMISCCAPS_CULLCW 0x00000020L
#define D3DPMISCCAPS_CULLCCW 0x00000040L

// RasterCaps.
#define D3DPRASTERCAPS_ZTEST 0x00000010L

// ZCmpCaps and AlphaCmpCaps.
#define D3DPCMPCAPS_NEVER 0x00000001L
// Each bit is 1 shifted left by the D3DCMP value less one: D3DCMP_LESS is 2 and gives 0x2,
// D3DCMP_ALWAYS is 8 and gives 0x80.
#define D3DPCMPCAPS_LESS 0x00000002L
#define D3DPCMPCAPS_EQUAL 0x00000004L
#define D3DPCMPCAPS_LESSEQUAL 0x00000008L
#define D3DPCMPCAPS_GREATER 0x00000010L
#define D3DPCMPCAPS_NOTEQUAL 0x00000020L
#define D3DPCMPCAPS_GREATEREQUAL 0x00000040L
#define D3DPCMPCAPS_ALWAYS 0x00000080L

// ShadeCaps.
#define D3DPSHADECAPS_COLORGOURAUDRGB 0x00000008L

// TextureCaps.
#define D3DPTEXTURECAPS_PERSPECTIVE 0x00000001L

// TextureFilterCaps.
#define D3DPTFILTERCAPS_MINFPOINT 0x00000100L
#define D3DPTFILTERCAPS_MINFLINEAR 0x00000200L
// Magnification repeats the minification bits sixteen places higher, so 0x100 becomes 0x01000000
// and both fit in one mask.
#define D3DPTFILTERCAPS_MAGFPOINT 0x01000000L
#define D3DPTFILTERCAPS_MAGFLINEAR 0x02000000L

// TextureAddressCaps.
#define D3DPTADDRESSCAPS_WRAP 0x00000001L
#define D3DPTADDRESSCAPS_MIRROR 0x00000002L
#define D3DPTADDRESSCAPS_CLAMP 0x00000004L

// FVFCaps.
#define D3DFVFCAPS_TEXCOORDCOUNTMASK 0x0000ffffL

// TextureOpCaps.
#define D3DTEXOPCAPS_DISABLE 0x00000001L
#define D3DTEXOPCAPS_SELECTARG1 0x00000002L
#define D3DTEXOPCAPS_SELECTARG2 0x00000004L
// Follows the D3DTOP value less one: D3DTOP_MODULATE is 4, hence bit 3.
#define D3DTEXOPCAPS_MODULATE 0x00000008L
