// SPDX-License-Identifier: MIT
// The adapter's queries beyond those the program makes: its identity, the
// checks of formats and multisampling, its capabilities and its monitor.
#include <cstdio>
#include <cstring>

#include "platform/d3d8/caps.h"
#include "platform/d3d8/direct3d.h"
#include "platform/d3d8/formats.h"

namespace d3d8 {
namespace {

bool KnownDevice(UINT adapter, D3DDEVTYPE type) {
    return adapter == D3DADAPTER_DEFAULT && (type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF);
}

}  // namespace

HRESULT Direct3D::RegisterSoftwareDevice(void*) {
    // Loading another rasteriser's code into the process is not offered.
    return D3DERR_INVALIDCALL;
}

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) {
    if (adapter != D3DADAPTER_DEFAULT || identifier == nullptr) return D3DERR_INVALIDCALL;
    std::memset(identifier, 0, sizeof *identifier);
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "tarvisk");
    std::snprintf(identifier->Description, sizeof identifier->Description,
                  "Tarvisk software rasteriser");
    return D3D_OK;  // no vendor, device or certification: all zero
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat,
                                  D3DFORMAT backBufferFormat, BOOL) {
    if (!KnownDevice(adapter, checkType)) return D3DERR_INVALIDCALL;
    if (!IsBackBufferFormat(displayFormat) || !IsBackBufferFormat(backBufferFormat))
        return D3DERR_NOTAVAILABLE;
    // The back buffer has the display's layout, with or without alpha.
    const bool sameLayout =
        backBufferFormat == displayFormat ||
        (displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8) ||
        (displayFormat == D3DFMT_X1R5G5B5 && backBufferFormat == D3DFMT_A1R5G5B5);
    return sameLayout ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT, BOOL,
                                             D3DMULTISAMPLE_TYPE type) {
    if (!KnownDevice(adapter, deviceType)) return D3DERR_INVALIDCALL;
    return type == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                         D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) {
    if (!KnownDevice(adapter, deviceType)) return D3DERR_INVALIDCALL;
    if (!IsBackBufferFormat(adapterFormat) || !IsBackBufferFormat(renderTargetFormat))
        return D3DERR_NOTAVAILABLE;
    // Any colour format goes with any depth format the device has.
    return DepthFormatAccepted(depthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) {
    if (!KnownDevice(adapter, deviceType) || caps == nullptr) return D3DERR_INVALIDCALL;
    FillDeviceCaps(deviceType, caps);
    return D3D_OK;
}

HMONITOR Direct3D::GetAdapterMonitor(UINT adapter) {
    if (adapter != D3DADAPTER_DEFAULT) return nullptr;
#ifdef _WIN32
    return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
#else
    return nullptr;  // the stand-in has no monitor handles
#endif
}

}  // namespace d3d8
