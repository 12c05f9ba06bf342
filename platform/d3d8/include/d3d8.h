// SPDX-License-Identifier: MIT
// Our Direct3D 8 interfaces: every method of each, in the documented
// vtable order and with COM's calling convention, so that a program calls
// the software device in platform/d3d8 exactly as it calls the platform's
// runtime. Linux only: on Windows the platform's own header is used.
#pragma once

#include <d3d8caps.h>
#include <d3d8types.h>

// Declares the result codes, interface identifiers and abstract interfaces through which a program
// talks to the device. Control starts at Direct3DCreate8, whose IDirect3D8 creates the
// IDirect3DDevice8, which in turn creates textures, buffers and surfaces; GetDevice leads back
// from those to the device. Methods are called by their position in the vtable, so inserting,
// removing or reordering a declaration breaks callers compiled against the old order. Objects are
// reference counted through IUnknown, and results come back through pointer parameters beside an
// HRESULT.
#define D3D_SDK_VERSION 220
#define D3DADAPTER_DEFAULT 0

// Result codes.
#define _FACD3D 0x876
// Bit 31 marks failure, the facility sits in bits 16 and up, and the code fills the low 16 bits,
// which it must not exceed. For 2156 (0x86C) that gives 0x80000000 | 0x08760000 | 0x86C =
// 0x8876086C. The unsigned 1u keeps the shift into bit 31 well defined, and the cast makes the
// result negative, which is what FAILED() tests.
#define MAKE_D3DHRESULT(code) ((HRESULT)((1u << 31) | (_FACD3D << 16) | (code)))
#define D3D_OK S_OK
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#define D3DERR_WRONGTEXTUREFORMAT MAKE_D3DHRESULT(2072)
#define D3DERR_NOTFOUND MAKE_D3DHRESULT(2150)
#define D3DERR_MOREDATA MAKE_D3DHRESULT(2151)
// Lost and not-reset are two stages of one recovery: while the device is lost the program can but
// wait, and once it reports not-reset the program may call Reset.
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_DEVICENOTRESET MAKE_D3DHRESULT(2153)
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
#define D3DERR_INVALIDDEVICE MAKE_D3DHRESULT(2155)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)

// Interface identifiers.
inline constexpr IID IID_IDirect3D8 = {
    0x1dd9e8da, 0x1c77, 0x4d40, {0xb0, 0xcf, 0x98, 0xfe, 0xfd, 0xff, 0x95, 0x12}};
// The 16 bytes are the interface's whole identity: QueryInterface compares them and knows nothing
// of the C++ name, so one changed digit makes a request for the interface fail. As inline
// constexpr they can be defined in a header that many source files include, with no GUID library
// to link.
inline constexpr IID IID_IDirect3DDevice8 = {
    0x7385e5df, 0x8fe8, 0x41d5, {0x86, 0xb6, 0xd7, 0xb4, 0x85, 0x47, 0xb6, 0xcf}};
inline constexpr IID IID_IDirect3DSwapChain8 = {
    0x928c088b, 0x76b9, 0x4c6b, {0xa5, 0x36, 0xa5, 0x90, 0x85, 0x38, 0x76, 0xcd}};
inline constexpr IID IID_IDirect3DResource8 = {
    0x1b36bb7b, 0x09b7, 0x410a, {0xb4, 0x45, 0x7d, 0x14, 0x30, 0xd7, 0xb3, 0x3f}};
inline constexpr IID IID_IDirect3DBaseTexture8 = {
    0xb4211cfa, 0x51b9, 0x4a9f, {0xab, 0x78, 0xdb, 0x99, 0xb2, 0xbb, 0x67, 0x8e}};
inline constexpr IID IID_IDirect3DTexture8 = {
    0xe4cdd575, 0x2866, 0x4f01, {0xb1, 0x2e, 0x7e, 0xec, 0xe1, 0xec, 0x93, 0x58}};
inline constexpr IID IID_IDirect3DVolumeTexture8 = {
    0x4b8aaafa, 0x140f, 0x42ba, {0x91, 0x31, 0x59, 0x7e, 0xaf, 0xaa, 0x2e, 0xad}};
inline constexpr IID IID_IDirect3DCubeTexture8 = {
    0x3ee5b968, 0x2aca, 0x4c34, {0x8b, 0xb5, 0x7e, 0x0c, 0x3d, 0x19, 0xb7, 0x50}};
inline constexpr IID IID_IDirect3DVertexBuffer8 = {
    0x8aeeeac7, 0x05f9, 0x44d4, {0xb5, 0x91, 0x00, 0x0b, 0x0d, 0xf1, 0xcb, 0x95}};
inline constexpr IID IID_IDirect3DIndexBuffer8 = {
    0x0e689c9a, 0x053d, 0x44a0, {0x9d, 0x92, 0xdb, 0x0e, 0x3d, 0x75, 0x0f, 0x86}};
inline constexpr IID IID_IDirect3DSurface8 = {
    0xb96eebca, 0xb326, 0x4ea5, {0x88, 0x2f, 0x2f, 0xf5, 0xba, 0xe0, 0x21, 0xdd}};
inline constexpr IID IID_IDirect3DVolume8 = {
    0xbd7349f5, 0x14f1, 0x42e4, {0x9c, 0x79, 0x97, 0x23, 0x80, 0xdb, 0x40, 0xc0}};

// The interfaces name each other in both directions, for example CreateDevice returns a device and
// the device's GetDirect3D returns its creator. Pointers need no more than a declared type, so
// these declarations free the definitions below from any order except base before derived.
struct IDirect3D8;
struct IDirect3DDevice8;
struct IDirect3DSwapChain8;
struct IDirect3DResource8;
struct IDirect3DBaseTexture8;
struct IDirect3DTexture8;
struct IDirect3DVolumeTexture8;
struct IDirect3DCubeTexture8;
struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;
struct IDirect3DSurface8;
struct IDirect3DVolume8;

// IUnknown's three methods take vtable slots 0 to 2, so RegisterSoftwareDevice is slot 3 and
// CreateDevice, the last, is slot 15. Calls here need no device yet: they describe adapters, modes
// and formats, from which a program picks the arguments for CreateDevice.
struct IDirect3D8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initializeFunction) = 0;
    virtual UINT STDMETHODCALLTYPE GetAdapterCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                           D3DADAPTER_IDENTIFIER8* identifier) = 0;
    virtual UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter) = 0;
    // `mode` counts from 0 to GetAdapterModeCount(adapter) - 1, so a program asks for the count
    // first and then loops.
    virtual HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, UINT mode,
                                                       D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter,
                                                            D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE checkType,
                                                      D3DFORMAT displayFormat,
                                                      D3DFORMAT backBufferFormat,
                                                      BOOL windowed) = 0;
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType,
                                                        D3DFORMAT adapterFormat, DWORD usage,
                                                        D3DRESOURCETYPE resourceType,
                                                        D3DFORMAT checkFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                               BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType) = 0;
    // Takes three formats because a depth format that is usable by itself may still not pair with
    // a given render target. It complements CheckDeviceFormat, which looks at one format against
    // the adapter's.
    virtual HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                                             D3DFORMAT adapterFormat,
                                                             D3DFORMAT renderTargetFormat,
                                                             D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType,
                                                    D3DCAPS8* caps) = 0;
    virtual HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) = 0;
    // The parameters are not const: the call may write back the values it settled on, such as a
    // back buffer size left at 0 for a windowed device. The device arrives with one reference,
    // which the caller gives up with Release.
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE deviceType,
                                                   HWND focusWindow, DWORD behaviorFlags,
                                                   D3DPRESENT_PARAMETERS* presentationParameters,
                                                   IDirect3DDevice8** returnedDevice) = 0;

protected:
    // Protected, so that `delete` on an interface pointer does not compile and the object's
    // lifetime stays with Release. Not virtual, because a virtual destructor would take vtable
    // slots of its own and move the slots of derived interfaces. The same holds for the
    // destructors of the interfaces below.
    ~IDirect3D8() = default;
};

// The largest interface: its own methods fill slots 3 to 96, from TestCooperativeLevel to
// DeletePatch. Most calls set state that stays in force until changed; the draw calls take few
// arguments and read the rest from that state, so transforms, textures, stream and shader have to
// be set before drawing.
struct IDirect3DDevice8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE TestCooperativeLevel() = 0;
    virtual UINT STDMETHODCALLTYPE GetAvailableTextureMem() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD bytes) = 0;
    // Like the other getters that return an interface, it hands the caller a counted reference. A
    // program that forgets the matching Release keeps the object alive.
    virtual HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** direct3d) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                                          IDirect3DSurface8* cursorBitmap) = 0;
    virtual void STDMETHODCALLTYPE SetCursorPosition(UINT xScreenSpace, UINT yScreenSpace,
                                                     DWORD flags) = 0;
    virtual BOOL STDMETHODCALLTYPE ShowCursor(BOOL show) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(
        D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DSwapChain8** swapChain) = 0;
    // Resources in D3DPOOL_DEFAULT have to be released by the program before this call, or it
    // fails. Device state goes back to its defaults, so a program sets its render states and
    // transforms again afterwards.
    virtual HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
    // Null rectangles stand for the whole back buffer and the whole client area, and a null window
    // for the one the device was created with.
    virtual HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect,
                                              HWND destWindowOverride,
                                              const RGNDATA* dirtyRegion) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                                    IDirect3DSurface8** surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* rasterStatus) = 0;
    virtual void STDMETHODCALLTYPE SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) = 0;
    virtual void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* ramp) = 0;
    // `levels` of 0 asks for the full mipmap chain, halving down to 1 × 1: a 256 × 64 texture then
    // has 9 levels, since the larger side goes 256, 128, and so on to 1.
    virtual HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels,
                                                    DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                    IDirect3DTexture8** texture) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateVolumeTexture(
        UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
        D3DPOOL pool, IDirect3DVolumeTexture8** volumeTexture) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage,
                                                        D3DFORMAT format, D3DPOOL pool,
                                                        IDirect3DCubeTexture8** cubeTexture) = 0;
    // `length` is in bytes, not vertices: 100 vertices of 24 bytes need 2400. CreateIndexBuffer
    // counts the same way, so 300 indices of 16 bits need 600.
    virtual HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf,
                                                         D3DPOOL pool,
                                                         IDirect3DVertexBuffer8** vertexBuffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format,
                                                        D3DPOOL pool,
                                                        IDirect3DIndexBuffer8** indexBuffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                         D3DMULTISAMPLE_TYPE multiSample,
                                                         BOOL lockable,
                                                         IDirect3DSurface8** surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height,
                                                                D3DFORMAT format,
                                                                D3DMULTISAMPLE_TYPE multiSample,
                                                                IDirect3DSurface8** surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                                         IDirect3DSurface8** surface) = 0;
    // Copies without stretching or format conversion, so both surfaces need the same format. Null
    // `sourceRects` copies the whole source, and null `destinationPoints` puts each rectangle at
    // its source position.
    virtual HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* sourceSurface,
                                                const RECT* sourceRects, UINT rectCount,
                                                IDirect3DSurface8* destinationSurface,
                                                const POINT* destinationPoints) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                                    IDirect3DBaseTexture8* destinationTexture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* destinationSurface) = 0;
    // The two null arguments differ in meaning: a null `renderTarget` keeps the current colour
    // target, while a null `newZStencil` leaves the device without a depth buffer.
    virtual HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* renderTarget,
                                                      IDirect3DSurface8* newZStencil) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** renderTarget) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginScene() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
    // With a `count` of 0 and null `rects` the whole viewport is cleared, which is the whole
    // target just when the viewport covers it. `flags` selects among colour, depth and stencil;
    // the value of a part not selected is ignored.
    virtual HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags,
                                            D3DCOLOR colour, float z, DWORD stencil) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                                   const D3DMATRIX* matrix) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state,
                                                   D3DMATRIX* matrix) = 0;
    // Changes the stored matrix itself, so GetTransform returns the product afterwards, and
    // calling it twice applies the matrix twice.
    virtual HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state,
                                                        const D3DMATRIX* matrix) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* material) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* material) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8* light) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLight(DWORD index, D3DLIGHT8* light) = 0;
    virtual HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) = 0;
    // `plane` points at four floats, the coefficients of a plane equation. The type carries no
    // length, so a shorter array would be read past its end.
    virtual HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float* plane) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD index, float* plane) = 0;
    // One DWORD carries the value of any state, whatever its type. A float state takes the float's
    // bits, not a converted number: 1.0f is passed as 0x3F800000, whereas a cast would pass 1.
    virtual HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    // From here to EndStateBlock, state setters are recorded rather than applied. The token that
    // results is a plain number with no reference count, so the block lives until
    // DeleteStateBlock.
    virtual HRESULT STDMETHODCALLTYPE BeginStateBlock() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD token) = 0;
    virtual HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD token) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD token) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* clipStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* clipStatus) = 0;
    // For textures and texture stage states the getter comes before the setter, the reverse of the
    // transform and render state pairs above. Putting them in the usual order would send a
    // program's SetTexture calls to GetTexture.
    virtual HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage,
                                                           D3DTEXTURESTAGESTATETYPE type,
                                                           DWORD* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage,
                                                           D3DTEXTURESTAGESTATETYPE type,
                                                           DWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* passes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD devInfoId, void* devInfoStruct,
                                              DWORD devInfoStructSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT paletteNumber,
                                                        const PALETTEENTRY* entries) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT paletteNumber,
                                                        PALETTEENTRY* entries) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT paletteNumber) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* paletteNumber) = 0;
    // Counts primitives, and the number of vertices follows from the type: 2 triangles read 6
    // vertices as a list, but 4 as a strip or fan.
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE primitiveType,
                                                    UINT startVertex, UINT primitiveCount) = 0;
    // `minIndex` and `vertexCount` bound the index values used, before the base from SetIndices is
    // added. With `minIndex` 4 and `vertexCount` 4 the indices lie in 4 to 7, and with a base of
    // 100 they read vertices 104 to 107.
    virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType,
                                                           UINT minIndex, UINT vertexCount,
                                                           UINT startIndex,
                                                           UINT primitiveCount) = 0;
    // Reads vertices from the caller's memory instead of a vertex buffer. Stream 0 is unbound
    // afterwards, so a program has to call SetStreamSource again before its next DrawPrimitive.
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType,
                                                      UINT primitiveCount, const void* vertexData,
                                                      UINT vertexStride) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT vertexCount,
                           UINT primitiveCount, const void* indexData, D3DFORMAT indexDataFormat,
                           const void* vertexData, UINT vertexStride) = 0;
    virtual HRESULT STDMETHODCALLTYPE ProcessVertices(UINT sourceStartIndex, UINT destinationIndex,
                                                      UINT vertexCount,
                                                      IDirect3DVertexBuffer8* destinationBuffer,
                                                      DWORD flags) = 0;
    // A null `function` makes a shader that uses the fixed-function pipeline with the vertex
    // layout from `declaration`.
    virtual HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* declaration,
                                                         const DWORD* function, DWORD* handle,
                                                         DWORD usage) = 0;
    // `handle` is either a flexible vertex format code or a handle from CreateVertexShader; one
    // DWORD serves both, so an implementation must tell them apart by value.
    virtual HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD handle) = 0;
    // Registers hold four floats each, and `constantCount` counts registers: a 4 × 4 matrix is a
    // count of 4 and 64 bytes of data.
    virtual HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD firstRegister,
                                                              const void* constantData,
                                                              DWORD constantCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD firstRegister,
                                                              void* constantData,
                                                              DWORD constantCount) = 0;
    // Meant to be called twice: with null `data` it reports the size needed in `size`, then with a
    // buffer of that size it copies. A buffer that is too small gives D3DERR_MOREDATA.
    virtual HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD handle, void* data,
                                                                 DWORD* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD handle, void* data,
                                                              DWORD* size) = 0;
    // Has no byte offset, so a draw starts at startVertex × stride: vertex 10 with a stride of 24
    // begins at byte 240.
    virtual HRESULT STDMETHODCALLTYPE SetStreamSource(UINT streamNumber,
                                                      IDirect3DVertexBuffer8* streamData,
                                                      UINT stride) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamSource(UINT streamNumber,
                                                      IDirect3DVertexBuffer8** streamData,
                                                      UINT* stride) = 0;
    // The base vertex index is set here together with the buffer, not passed to the draw call, so
    // drawing another mesh from the same buffers takes another SetIndices.
    virtual HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* indexData,
                                                 UINT baseVertexIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** indexData,
                                                 UINT* baseVertexIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* function, DWORD* handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD firstRegister,
                                                             const void* constantData,
                                                             DWORD constantCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD firstRegister,
                                                             void* constantData,
                                                             DWORD constantCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD handle, void* data,
                                                             DWORD* size) = 0;
    // `segmentCounts` holds four floats here, one for each edge of the rectangle, but three for
    // DrawTriPatch.
    virtual HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float* segmentCounts,
                                                    const D3DRECTPATCH_INFO* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float* segmentCounts,
                                                   const D3DTRIPATCH_INFO* info) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeletePatch(UINT handle) = 0;

protected:
    ~IDirect3DDevice8() = default;
};

// Comes from CreateAdditionalSwapChain and carries a back buffer of its own, presented apart from
// the device's; both share the device's resources.
struct IDirect3DSwapChain8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect,
                                              HWND destWindowOverride,
                                              const RGNDATA* dirtyRegion) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                                    IDirect3DSurface8** surface) = 0;

protected:
    ~IDirect3DSwapChain8() = default;
};

// Common base of textures and buffers. Its eight methods fill slots 3 to 10, so a method added
// here would shift the slots of all interfaces derived from it.
struct IDirect3DResource8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
    // With the D3DSPD_IUNKNOWN flag, `data` is itself an interface pointer that the resource keeps
    // a reference to; otherwise `size` bytes are copied.
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size,
                                                     DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) = 0;
    virtual DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) = 0;
    virtual DWORD STDMETHODCALLTYPE GetPriority() = 0;
    virtual void STDMETHODCALLTYPE PreLoad() = 0;
    // Tells which derived interface stands behind a base pointer, for instance whether a texture
    // from GetTexture is flat, cube or volume, before the caller casts it.
    virtual D3DRESOURCETYPE STDMETHODCALLTYPE GetType() = 0;

protected:
    ~IDirect3DResource8() = default;
};

struct IDirect3DBaseTexture8 : IDirect3DResource8 {
    virtual DWORD STDMETHODCALLTYPE SetLOD(DWORD lod) = 0;
    virtual DWORD STDMETHODCALLTYPE GetLOD() = 0;
    virtual DWORD STDMETHODCALLTYPE GetLevelCount() = 0;

protected:
    ~IDirect3DBaseTexture8() = default;
};

// Level 0 is the largest image. A level can be reached directly by number or as a surface from
// GetSurfaceLevel, which carries a reference to release.
struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
    virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;
    // The caller has to step from row to row by the pitch returned in `lockedRect`, as rows may be
    // padded beyond width × pixel size. With a `rect`, the returned pointer is at that rectangle's
    // top left corner.
    virtual HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* lockedRect,
                                               const RECT* rect, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* dirtyRect) = 0;

protected:
    ~IDirect3DTexture8() = default;
};

// Like the flat texture but with depth: a locked box returns two pitches, one from row to row and
// one from slice to slice.
struct IDirect3DVolumeTexture8 : IDirect3DBaseTexture8 {
    virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVolumeLevel(UINT level, IDirect3DVolume8** volume) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockBox(UINT level, D3DLOCKED_BOX* lockedVolume,
                                              const D3DBOX* box, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockBox(UINT level) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDirtyBox(const D3DBOX* dirtyBox) = 0;

protected:
    ~IDirect3DVolumeTexture8() = default;
};

// An image is chosen by face and level together. Faces are square, which is why CreateCubeTexture
// takes a single edge length.
struct IDirect3DCubeTexture8 : IDirect3DBaseTexture8 {
    virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level,
                                                        IDirect3DSurface8** surface) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockRect(D3DCUBEMAP_FACES face, UINT level,
                                               D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                               DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockRect(D3DCUBEMAP_FACES face, UINT level) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDirtyRect(D3DCUBEMAP_FACES face,
                                                   const RECT* dirtyRect) = 0;

protected:
    ~IDirect3DCubeTexture8() = default;
};

struct IDirect3DVertexBuffer8 : IDirect3DResource8 {
    // Offset and size are in bytes, and 0 for both locks the whole buffer. The pointer is valid
    // until Unlock, which has to come before a draw that reads the buffer.
    virtual HRESULT STDMETHODCALLTYPE Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data,
                                           DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;

protected:
    ~IDirect3DVertexBuffer8() = default;
};

// Has the same slots as the vertex buffer and differs in GetDesc's structure, but stays a separate
// type so that SetIndices and SetStreamSource cannot be given the wrong kind.
struct IDirect3DIndexBuffer8 : IDirect3DResource8 {
    virtual HRESULT STDMETHODCALLTYPE Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data,
                                           DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;

protected:
    ~IDirect3DIndexBuffer8() = default;
};

// Derives from IUnknown and not from IDirect3DResource8, so it repeats the private data methods
// but has no priority or GetType. Changing the base would move GetContainer from slot 7 to 11 and
// the methods after it likewise.
struct IDirect3DSurface8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size,
                                                     DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) = 0;
    // The caller names the interface it wants: for a mipmap level that may be the texture, for a
    // standalone surface the device. The result carries a reference.
    virtual HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** container) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                               DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockRect() = 0;

protected:
    ~IDirect3DSurface8() = default;
};

// The three-dimensional counterpart of a surface: the same slot order, with a box and two pitches
// in place of a rectangle and one.
struct IDirect3DVolume8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size,
                                                     DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** container) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DVOLUME_DESC* desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockBox(D3DLOCKED_BOX* lockedVolume, const D3DBOX* box,
                                              DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockBox() = 0;

protected:
    ~IDirect3DVolume8() = default;
};

// Plain pointer aliases: they count no references, so code using these names still calls AddRef
// and Release itself.
typedef IDirect3D8* LPDIRECT3D8;
typedef IDirect3DDevice8* LPDIRECT3DDEVICE8;
typedef IDirect3DSwapChain8* LPDIRECT3DSWAPCHAIN8;
typedef IDirect3DResource8* LPDIRECT3DRESOURCE8;
typedef IDirect3DBaseTexture8* LPDIRECT3DBASETEXTURE8;
typedef IDirect3DTexture8* LPDIRECT3DTEXTURE8;
typedef IDirect3DVolumeTexture8* LPDIRECT3DVOLUMETEXTURE8;
typedef IDirect3DCubeTexture8* LPDIRECT3DCUBETEXTURE8;
typedef IDirect3DVertexBuffer8* LPDIRECT3DVERTEXBUFFER8;
typedef IDirect3DIndexBuffer8* LPDIRECT3DINDEXBUFFER8;
typedef IDirect3DSurface8* LPDIRECT3DSURFACE8;
typedef IDirect3DVolume8* LPDIRECT3DVOLUME8;

// Null for any version other than D3D_SDK_VERSION, or when the platform
// has no graphics at all.
extern "C" IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion);
