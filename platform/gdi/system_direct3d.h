// SPDX-License-Identifier: MIT
// Which Direct3D 8 runtime tarvisk.exe draws with: the system's (d3d8.dll,
// a graphics card's driver behind it, presented by the runtime) or our
// software device, presented with GDI. The system's is preferred; ours is
// the fallback where the system has none, or where it cannot give the
// program its 800 x 600 mode or its device.
#pragma once

#include <windows.h>
#include <d3d8.h>

namespace platform::gdi {

enum class DeviceChoice { Automatic, System, Software };

// TARVISK_DEVICE=system or =software, in any case, forces a runtime; unset,
// empty or "auto" leaves the choice to the machine. Automatic also for an
// unknown word, which `known` reports.
DeviceChoice ChosenDevice(const char* setting, bool* known);

// The system's Direct3DCreate8(sdkVersion), found in d3d8.dll as Windows
// finds a program's DLLs (so a wrapper beside the program is honoured, but
// never one in the working folder). Null when there is no d3d8.dll, it has
// no Direct3DCreate8, or that returns null.
IDirect3D8* CreateSystemDirect3D(UINT sdkVersion);

// Whether the default adapter offers width x height in a format the program
// takes (X8R8G8B8 or R8G8B8 for 32 bits; R5G6B5, X1R5G5B5 or X4R4G4B4 for 16).
bool OffersMode(IDirect3D8* direct3d, UINT width, UINT height);

// What the program gets on the system's runtime: an IDirect3D8 that forwards
// every call to `system` (taking over its reference) and whose devices are
// ours over the system's (system_device.h). With `fallBack`, a device the
// system cannot create is made on our software device instead, and
// CreateDevice says on stderr which device the program draws with.
IDirect3D8* WrapSystemDirect3D(IDirect3D8* system, bool fallBack);

}  // namespace platform::gdi
