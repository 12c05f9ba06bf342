// SPDX-License-Identifier: MIT
// The one place where tests and the replay tool set up the platform that the
// headless backend simulates: the screen, the adapter's modes and depth
// formats, a start-up that fails, and the clock. Each field at its default
// is the platform as the program meets it on a machine with one screen.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <optional>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

struct SimulatedPlatform {
    int screenWidth = 1920;
    int screenHeight = 1080;
    // false: no display; the screen reads 0 × 0 and device creation fails.
    bool hasScreen = true;
    // The adapter's modes, in enumeration order.
    std::vector<D3DDISPLAYMODE> modes = StandardDisplayModes();
    // The depth formats accepted; unset: every one the device supports.
    std::optional<std::vector<D3DFORMAT>> depthFormats;
    bool noDirect3D = false;        // Direct3DCreate8 returns null
    bool failCreateDevice = false;  // CreateDevice returns D3DERR_NOTAVAILABLE
    // The source of timeGetTime; null: the real clock.
    DWORD (*clock)() = nullptr;
};

// Replaces the whole set-up; windows, hooks and frames seen are kept.
void SimulatePlatform(const SimulatedPlatform& platform);
const SimulatedPlatform& CurrentSimulatedPlatform();

// The default set-up, and no window, class, queued message, hook or frame
// seen: the clean start that every test fixture makes and leaves behind.
void ResetSimulatedPlatform();

}  // namespace platform
