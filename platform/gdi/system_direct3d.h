// SPDX-License-Identifier: MIT
// Which Direct3D 8 runtime tarvisk.exe draws with: the system's (d3d8.dll,
// a graphics card's driver behind it, presented and paced by the runtime)
// or our software device, presented with GDI. The system's is preferred;
// ours is the fallback where the system has none.
#pragma once

#include <windows.h>
#include <d3d8.h>

namespace platform::gdi {

enum class DeviceChoice { Automatic, System, Software };

// TARVISK_DEVICE=system or =software forces a runtime; unset, empty or
// "auto" leaves the choice to the machine. Automatic also for an unknown
// word, which `known` reports.
DeviceChoice ChosenDevice(const char* setting, bool* known);

// The system's Direct3DCreate8(sdkVersion), found in d3d8.dll as Windows
// finds a program's DLLs (so a wrapper beside the program is honoured, but
// never one in the working folder). Null when there is no d3d8.dll, it has
// no Direct3DCreate8, or that returns null.
IDirect3D8* CreateSystemDirect3D(UINT sdkVersion);

}  // namespace platform::gdi
