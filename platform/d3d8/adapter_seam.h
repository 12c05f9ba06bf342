// Test seam for the adapter: lets a test or the replay tool choose the
// display modes offered, the depth formats accepted, and make creation fail.
// Without overrides the adapter offers the backend's modes and every depth
// format the software device supports (D16, D24X8, D32).
#pragma once

#include <d3d8.h>

#include <optional>
#include <vector>

namespace platform {

struct AdapterOverrides {
    std::optional<std::vector<D3DDISPLAYMODE>> modes;
    std::optional<std::vector<D3DFORMAT>> depthFormats;
    bool failDirect3DCreate = false;  // Direct3DCreate8 returns null
    bool failCreateDevice = false;    // CreateDevice returns D3DERR_NOTAVAILABLE
};

void SetAdapterOverrides(const AdapterOverrides& overrides);
void ClearAdapterOverrides();
const AdapterOverrides& CurrentAdapterOverrides();

}  // namespace platform
