// SPDX-License-Identifier: MIT
// The system's Direct3D 8, watched frame by frame for a demo.
#pragma once

#include <windows.h>
#include <d3d8.h>

namespace platform::gdi {

// Takes over the reference to `system`; null for null.
IDirect3D8* WatchDirect3D(IDirect3D8* system);

}  // namespace platform::gdi
