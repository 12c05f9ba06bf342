// SPDX-License-Identifier: MIT
#include "platform/d3d8/direct3d.h"

#include <algorithm>
#include <new>

#include "platform/backend/backend.h"
#include "platform/d3d8/adapter_seam.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/formats.h"

namespace d3d8 {

// Answers questions about the one adapter and turns checked parameters into a device. Mode queries
// share the list that Modes takes from the backend, and depth formats are judged in
// DepthFormatAccepted, where an override can replace the built-in answer. CreateDevice checks its
// arguments before Device::Create does the work. Direct3DCreate8 leaves the choice of object to
// the backend, while platform::CreateSoftwareDirect3D makes the one defined here.
std::vector<D3DDISPLAYMODE> Direct3D::Modes() const {
    try {
        return platform::GetBackend().DisplayModes();
    } catch (const std::bad_alloc&) {
        return {};  // without memory for the list, no mode is offered
    }
}

bool Direct3D::DepthFormatAccepted(D3DFORMAT format) const {
    const platform::AdapterOverrides& overrides = platform::CurrentAdapterOverrides();
    // A list set here replaces the built-in answer instead of adding to it, so an empty list
    // accepts no depth format.
    if (overrides.depthFormats) {
        const auto& list = *overrides.depthFormats;
        return std::find(list.begin(), list.end(), format) != list.end();
    }
    return DepthBits(format) != 0;
}

UINT Direct3D::GetAdapterModeCount(UINT adapter) {
    if (adapter != D3DADAPTER_DEFAULT) return 0;
    return static_cast<UINT>(Modes().size());
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) {
    if (adapter != D3DADAPTER_DEFAULT || displayMode == nullptr) return D3DERR_INVALIDCALL;
    // The list is fetched anew on each call, so the index is checked against this copy and not
    // against a count the program read earlier.
    const std::vector<D3DDISPLAYMODE> modes = Modes();
    if (mode >= modes.size()) return D3DERR_INVALIDCALL;
    *displayMode = modes[mode];
    return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
    if (adapter != D3DADAPTER_DEFAULT || displayMode == nullptr) return D3DERR_INVALIDCALL;
    int width = 0, height = 0;
    // Only the size comes from the backend; the rate is always 60 and the format X8R8G8B8. On
    // failure displayMode is left unwritten.
    if (!platform::GetBackend().ScreenSize(&width, &height)) return D3DERR_NOTAVAILABLE;
    *displayMode = {static_cast<UINT>(width), static_cast<UINT>(height), 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) {
    if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL && deviceType != D3DDEVTYPE_REF) return D3DERR_INVALIDCALL;
    if (!IsBackBufferFormat(adapterFormat)) return D3DERR_INVALIDCALL;
    // The usage must be exactly the depth-stencil bit. With a further bit set, the query fails
    // this test and the texture test below, and ends as not available.
    if (usage == D3DUSAGE_DEPTHSTENCIL && resourceType == D3DRTYPE_SURFACE)
        return DepthFormatAccepted(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) == 0 &&
        resourceType == D3DRTYPE_TEXTURE &&
        (checkFormat == D3DFMT_X8R8G8B8 || checkFormat == D3DFMT_A8R8G8B8))
        return D3D_OK;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                               DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice8** returnedDevice) {
    // The out-pointer is checked and cleared before anything else, so every later failure leaves
    // the caller with null.
    if (returnedDevice == nullptr) return D3DERR_INVALIDCALL;
    *returnedDevice = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || parameters == nullptr) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL && deviceType != D3DDEVTYPE_REF) return D3DERR_INVALIDCALL;
    const DWORD processing =
        behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // The mask drops unrelated flags first, so they cannot spoil the comparison. No processing
    // bit, or two together, equals none of the three values.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;  // exactly one kind of vertex processing
    if (platform::CurrentAdapterOverrides().failCreateDevice) return D3DERR_NOTAVAILABLE;
    Device* device = nullptr;
    const HRESULT result = Device::Create(this, focusWindow, *parameters, &device);
    if (FAILED(result)) return result;
    // Create is not given the device type or behaviour flags, so they are handed over here, before
    // the program receives the device.
    device->SetCreationParameters({adapter, deviceType, focusWindow, behaviorFlags});
    *returnedDevice = device;
    return D3D_OK;
}

}  // namespace d3d8

IDirect3D8* platform::CreateSoftwareDirect3D(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    if (platform::CurrentAdapterOverrides().failDirect3DCreate) return nullptr;
    return new (std::nothrow) d3d8::Direct3D();  // null, as for any failure
}

IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
    return platform::GetBackend().CreateDirect3D(sdkVersion);
}
