// SPDX-License-Identifier: MIT
// Recording test doubles of the Direct3D 8 interfaces: every call is written
// to a shared log as text ("SetRenderState(22,3)"), and results that the
// system tests can be set to fail.
#pragma once

#include <d3d8.h>

#include "support/unused_d3d.h"

#include <string>
#include <vector>

namespace test_support {

// Stands in for Direct3D 8 so that tests can check which calls were made, in what order and with
// what arguments. A test makes one CallLog and passes its address to the fake objects, which all
// append to it, so calls on different objects form a single sequence. Recorded supplies the COM
// reference counting, and the classes built on it add the behaviour of a buffer, a texture, a
// device and the Direct3D object. To rehearse a failure, a test sets a result field before the
// call; afterwards it reads the log, the counts and the stored bytes.
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
    // The calls whose text starts with prefix, in order.
    std::vector<std::string> Matching(const std::string& prefix) const;
};

// Shared reference counting: the object records its final release and is
// never deleted by Release, so a test can inspect it afterwards.
template <typename Interface>
class Recorded : public Interface {
public:
    Recorded(CallLog* log, std::string name) : log(log), name(std::move(name)) {}
    virtual ~Recorded() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        // COM asks for a null result when an interface is refused, so a caller never sees a stale
        // pointer.
        if (object != nullptr) *object = nullptr;
        return E_NOINTERFACE;
    }
    // Not logged, unlike Release; a test sees extra references only in the count.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        log->Add(name + "::Release");
        // The count is unsigned, so one release too many would wrap to a huge number. It stays at
        // 0 and the mistake is kept in overReleased.
        if (references == 0) {
            overReleased = true;
            return 0;
        }
        return --references;
    }
    // Borrowed, not owned: the log must outlive every call made on the object.
    CallLog* log;
    std::string name;
    // Starts at the one reference a COM creator hands its caller, so a single Release brings it to
    // 0.
    ULONG references = 1;
    bool overReleased = false;
};

class RecordingVertexBuffer final : public Recorded<UnusedVertexBuffer> {
public:
    RecordingVertexBuffer(CallLog* log, UINT length)
        : Recorded(log, "VertexBuffer"), data(length) {}
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, BYTE** out, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    // Starts zeroed at the length asked for. Lock hands out pointers straight into it, so resizing
    // it would leave them dangling.
    std::vector<BYTE> data;
    // Set to a failure to make Lock log the call and return this instead of a pointer.
    HRESULT lockResult = D3D_OK;
};

// A texture with real memory behind LockRect: rows of width * 4 bytes
// (every format the loader creates is 32-bit) plus some padding, so that a
// writer that ignores the pitch is caught.
class RecordingTexture final : public Recorded<UnusedTexture> {
public:
    // Makes a texture with no size or memory, enough where only its identity or its releases
    // matter. LockRect fails on it.
    explicit RecordingTexture(CallLog* log, std::string name = "Texture")
        : Recorded(log, std::move(name)) {}
    RecordingTexture(CallLog* log, UINT width, UINT height, D3DFORMAT format);
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
    // Agrees with GetLevelDesc, LockRect and UnlockRect, which refuse any level but 0.
    DWORD STDMETHODCALLTYPE GetLevelCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                       DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;
    // The 32-bit word at (x, y) of level 0.
    uint32_t Pixel(UINT x, UINT y) const;

    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // Bytes from one row to the next, padding included, not pixels.
    INT pitch = 0;
    std::vector<BYTE> bits;
    HRESULT lockResult = D3D_OK;
};

class RecordingDevice final : public Recorded<UnusedDevice> {
public:
    explicit RecordingDevice(CallLog* log) : Recorded(log, "Device") {}
    ~RecordingDevice() override;
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8**) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DTexture8** texture) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer8** buffer) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour,
                                    float z, DWORD stencil) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const RGNDATA*) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                           const D3DMATRIX* matrix) override;
    // This and the other state getters below fail without logging, so code cannot read state back
    // from the device; a test finds what was set in the log.
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8*) override;
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE, DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD, IDirect3DBaseTexture8**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE,
                                                   DWORD*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) override;
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer,
                                              UINT stride) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override;

    // While this or createTextureResult is a failure, the create call is logged but makes nothing
    // and leaves the caller's pointer as it was.
    HRESULT createVertexBufferResult = D3D_OK;
    HRESULT createTextureResult = D3D_OK;
    HRESULT textureLockResult = D3D_OK;  // given to every texture created
    // Returned by each Present; D3DERR_DEVICELOST, for example, plays a lost device.
    HRESULT presentResult = D3D_OK;
    // In order of creation, without the failed attempts, so index 0 is the first buffer that was
    // really made. The device takes no reference of its own: the count is the caller's alone.
    std::vector<RecordingVertexBuffer*> buffers;  // owned
    std::vector<RecordingTexture*> textures;      // owned
    std::vector<D3DMATRIX> transforms;            // every matrix passed to SetTransform
};

// Plays a system with one adapter that can do nothing: it has no display modes, and every format
// and device is refused. Its own methods log nothing; only the inherited Release does.
class RecordingDirect3D final : public Recorded<UnusedDirect3D> {
public:
    explicit RecordingDirect3D(CallLog* log) : Recorded(log, "Direct3D") {}
    UINT STDMETHODCALLTYPE GetAdapterCount() override { return 1; }
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT) override { return 0; }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT, UINT, D3DDISPLAYMODE*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                                                D3DFORMAT) override {
        return D3DERR_NOTAVAILABLE;
    }
    // Never yields a RecordingDevice; a test that needs one constructs it directly.
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                           IDirect3DDevice8**) override {
        return D3DERR_NOTAVAILABLE;
    }
};

}  // namespace test_support
