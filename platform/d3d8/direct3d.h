// SPDX-License-Identifier: MIT
// The Direct3D object: the one adapter, its display modes and formats, and
// device creation.
#pragma once

#include <d3d8.h>

#include <vector>

#include "platform/d3d8/ref_counted.h"

namespace d3d8 {

// Stands for the single adapter and is the program's way to a device. It has no data members of
// its own: answers come from constants, the backend or the adapter overrides at the time of the
// call. Its lifetime is governed by the reference count in RefCounted, which is why the destructor
// is private.
class Direct3D final : public RefCounted<Direct3D, IDirect3D8> {
public:
    Direct3D() = default;

    UINT STDMETHODCALLTYPE GetAdapterCount() override { return 1; }
    // Gives 0 for an unknown adapter, and also when memory for the list runs out. Valid indices
    // for EnumAdapterModes run from 0 to one less than this count.
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter) override;
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, UINT mode,
                                               D3DDISPLAYMODE* displayMode) override;
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter,
                                                    D3DDISPLAYMODE* displayMode) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType,
                                                D3DFORMAT adapterFormat, DWORD usage,
                                                D3DRESOURCETYPE resourceType,
                                                D3DFORMAT checkFormat) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                           DWORD behaviorFlags,
                                           D3DPRESENT_PARAMETERS* presentationParameters,
                                           IDirect3DDevice8** returnedDevice) override;

    // The rest of the adapter's queries (direct3d_queries.cpp).
    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initializeFunction) override;
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                   D3DADAPTER_IDENTIFIER8* identifier) override;
    // An X8R8G8B8 display accepts an A8R8G8B8 back buffer, but not the reverse. The windowed flag
    // does not affect the answer.
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE checkType,
                                              D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                              BOOL windowed) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType,
                                                         D3DFORMAT surfaceFormat, BOOL windowed,
                                                         D3DMULTISAMPLE_TYPE type) override;
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                                     D3DFORMAT adapterFormat,
                                                     D3DFORMAT renderTargetFormat,
                                                     D3DFORMAT depthStencilFormat) override;
    // Filled by the same function as Device::GetDeviceCaps, so a program sees matching
    // capabilities before and after it creates a device.
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType,
                                            D3DCAPS8* caps) override;
    // Null for an unknown adapter, and on platforms other than Windows.
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) override;

    // The modes offered (the backend's, or the test seam's).
    std::vector<D3DDISPLAYMODE> Modes() const;
    // Shared by CheckDeviceFormat and CheckDepthStencilMatch, so both give the same verdict on a
    // depth format.
    bool DepthFormatAccepted(D3DFORMAT format) const;

private:
    // The base needs access to the private destructor; other code must call Release and cannot
    // delete the object or place it on the stack.
    friend RefCounted;
    ~Direct3D() = default;
};

}  // namespace d3d8
