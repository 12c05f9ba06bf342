// SPDX-License-Identifier: MIT
#include "platform/gdi/system_direct3d.h"

#include <cstdio>
#include <new>

#include "platform/backend/backend.h"
#include "platform/backend/frame_watch.h"
#include "platform/backend/setting_word.h"
#include "platform/gdi/forwarding_direct3d.h"
#include "platform/gdi/system_device.h"

namespace platform::gdi {
namespace {

// Puts a wrapper in front of the system's Direct3D 8, so that the devices it hands out are our
// SystemDevice over the system's, or our software device where falling back is allowed. A runtime
// loaded by CreateSystemDirect3D can be asked about its modes with OffersMode before
// WrapSystemDirect3D takes over its reference. From then on the wrapper owns the runtime and lets
// it go when its own count reaches zero. CreateDevice tries the system first and turns to the
// software runtime, with the request as it was, when no device comes back.
class SystemDirect3D final : public ForwardingDirect3D {
public:
    SystemDirect3D(IDirect3D8* system, bool fallBack)
        : ForwardingDirect3D(system), fallBack_(fallBack) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDirect3D8) {
            *object = static_cast<IDirect3D8*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                           DWORD behaviour, D3DPRESENT_PARAMETERS* parameters,
                                           IDirect3DDevice8** device) override {
        if (device == nullptr || parameters == nullptr) return D3DERR_INVALIDCALL;
        *device = nullptr;
        // The runtime may write into the caller's structure, such as a back buffer count it filled
        // in. The copy keeps the request itself, for SystemDevice and for a second attempt in
        // software.
        const D3DPRESENT_PARAMETERS asked = *parameters;
        // The desktop's format, before a full-screen device changes the
        // mode: what a window's back buffer takes after Alt+Enter.
        D3DDISPLAYMODE desktop{};
        if (FAILED(inner_->GetAdapterDisplayMode(adapter, &desktop)))
            desktop.Format = D3DFMT_UNKNOWN;
        IDirect3DDevice8* system = nullptr;
        const HRESULT result =
            inner_->CreateDevice(adapter, type, focusWindow, behaviour, parameters, &system);
        if (SUCCEEDED(result) && system != nullptr) {
            auto* ours = new (std::nothrow) SystemDevice(system, this, asked, desktop.Format);
            // Nothing else holds the new system device yet, so it is released here. This failure
            // ends the call even with fallBack_, and *device stays null.
            if (ours == nullptr) {
                system->Release();
                return E_OUTOFMEMORY;
            }
            *device = ours;
            // A demo starts with the presentation, as on our device.
            if (FrameWatcher* watcher = GetFrameWatcher())
                watcher->PresentationOpened(asked.hDeviceWindow != nullptr ? asked.hDeviceWindow
                                                                           : focusWindow);
            // A forced choice was said when it was made.
            if (fallBack_)
                std::fputs("tarvisk: device: the system's Direct3D 8 (d3d8.dll)\n", stderr);
            return result;
        }
        // A success code that came without a device is turned into an error, so the caller never
        // gets success together with a null pointer.
        if (!fallBack_) return FAILED(result) ? result : D3DERR_NOTAVAILABLE;
        std::fprintf(stderr,
                     "tarvisk: device: our software device, presented with GDI (the system's "
                     "Direct3D 8 could not create the device: 0x%08lX)\n",
                     static_cast<unsigned long>(result));
        IDirect3D8* software = CreateSoftwareDirect3D(D3D_SDK_VERSION);
        if (software == nullptr) return E_OUTOFMEMORY;
        *parameters = asked;
        // The caller gets this attempt's result; the system's error code appears only in the
        // message above.
        const HRESULT made =
            software->CreateDevice(adapter, type, focusWindow, behaviour, parameters, device);
        software->Release();  // the device holds its own
        return made;
    }

private:
    // Private, so the object ends only through Release; this gives back the reference taken over
    // in WrapSystemDirect3D.
    ~SystemDirect3D() override { inner_->Release(); }

    // Starts at one for the pointer that WrapSystemDirect3D returns, so its caller needs no
    // AddRef.
    ULONG refs_ = 1;
    bool fallBack_;
};

}  // namespace

DeviceChoice ChosenDevice(const char* setting, bool* known) {
    // The result is an index into this list, so the order of the words matters: "system" gives 0
    // and "software" gives 1, which the return below tells apart by comparing with 0.
    const std::optional<size_t> word = ChosenWord(setting, {"system", "software"}, known);
    if (!word) return DeviceChoice::Automatic;
    return *word == 0 ? DeviceChoice::System : DeviceChoice::Software;
}

IDirect3D8* CreateSystemDirect3D(UINT sdkVersion) {
    // The program's folder, then the system's; the working folder (where the
    // textures are, whoever put them there) is not searched. Systems without
    // these flags (before Windows 8 without its update) refuse them, and get
    // the standard search order.
    HMODULE library = LoadLibraryExA("d3d8.dll", nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // Only a refusal of the flag leads to the second attempt. A d3d8.dll that was not found sets
    // another error and gives null, without a search in the wider standard order.
    if (library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER)
        library = LoadLibraryA("d3d8.dll");
    if (library == nullptr) return nullptr;
    using Create = IDirect3D8*(WINAPI*)(UINT);
    const auto create = reinterpret_cast<Create>(
        reinterpret_cast<void*>(GetProcAddress(library, "Direct3DCreate8")));
    // A library without the entry point and a runtime that returns null end alike: the library is
    // unloaded and the caller gets null.
    IDirect3D8* direct3d = create != nullptr ? create(sdkVersion) : nullptr;
    // The library stays loaded for as long as its object lives: to the end.
    if (direct3d == nullptr) FreeLibrary(library);
    return direct3d;
}

// Needs a non-null direct3d. The size must match exactly, while the refresh rate plays no part.
bool OffersMode(IDirect3D8* direct3d, UINT width, UINT height) {
    const UINT count = direct3d->GetAdapterModeCount(D3DADAPTER_DEFAULT);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        // A mode that cannot be read is passed over, and the later ones still count.
        if (FAILED(direct3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode))) continue;
        if (mode.Width != width || mode.Height != height) continue;
        // The right size in an unlisted format does not settle the answer: an 800 x 600 A1R5G5B5
        // entry is skipped, and an X1R5G5B5 one after it still gives true.
        switch (mode.Format) {
            case D3DFMT_R8G8B8:
            case D3DFMT_X8R8G8B8:
            case D3DFMT_R5G6B5:
            case D3DFMT_X1R5G5B5:
            case D3DFMT_X4R4G4B4: return true;
            default: break;
        }
    }
    return false;
}

IDirect3D8* WrapSystemDirect3D(IDirect3D8* system, bool fallBack) {
    if (system == nullptr) return nullptr;
    auto* wrapped = new (std::nothrow) SystemDirect3D(system, fallBack);
    // The reference was taken over on entry, so it is released on failure too; the caller must not
    // release `system` again.
    if (wrapped == nullptr) system->Release();
    return wrapped;
}

}  // namespace platform::gdi
