// SPDX-License-Identifier: MIT
// The adapter's test seam: the depth formats accepted, and start-up made to
// fail. Set up through platform/testing/simulated_platform.h. Without
// overrides the adapter accepts every depth format the software device
// supports (D16, D24X8, D32); its display modes are always the backend's.
#pragma once

#include <d3d8.h>

#include <optional>
#include <vector>

namespace platform {

struct AdapterOverrides {
    std::optional<std::vector<D3DFORMAT>> depthFormats;
    bool failDirect3DCreate = false;  // Direct3DCreate8 returns null
    bool failCreateDevice = false;    // CreateDevice returns D3DERR_NOTAVAILABLE
};

void SetAdapterOverrides(const AdapterOverrides& overrides);
const AdapterOverrides& CurrentAdapterOverrides();

}  // namespace platform
