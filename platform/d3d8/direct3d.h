// The Direct3D object: the one adapter, its display modes and formats, and
// device creation.
#pragma once

#include <d3d8.h>

#include <vector>

#include "platform/d3d8/ref_counted.h"

namespace d3d8 {

class Direct3D final : public RefCounted<Direct3D, IDirect3D8> {
public:
    Direct3D() = default;

    UINT GetAdapterCount() override { return 1; }
    UINT GetAdapterModeCount(UINT adapter) override;
    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                              DWORD usage, D3DRESOURCETYPE resourceType,
                              D3DFORMAT checkFormat) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentationParameters,
                         IDirect3DDevice8** returnedDevice) override;

    // The modes offered (the backend's, or the test seam's).
    std::vector<D3DDISPLAYMODE> Modes() const;
    bool DepthFormatAccepted(D3DFORMAT format) const;

private:
    friend RefCounted;
    ~Direct3D() = default;
};

}  // namespace d3d8
