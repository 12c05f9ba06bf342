// SPDX-License-Identifier: MIT
#include "platform/testing/simulated_platform.h"

#include "platform/d3d8/adapter_seam.h"
#include "platform/headless/headless.h"
#include "platform/seams/win32_seams.h"

namespace platform {
namespace {

SimulatedPlatform& Current() {
    static SimulatedPlatform current;
    return current;
}

}  // namespace

// The whole set-up is replaced, so to change one field copy CurrentSimulatedPlatform(), edit the
// copy and pass it in; a fresh SimulatedPlatform would put the other fields back to their
// defaults.
void SimulatePlatform(const SimulatedPlatform& platform) {
    Current() = platform;
    headless::Configure(platform);
    AdapterOverrides adapter;
    adapter.depthFormats = platform.depthFormats;
    adapter.failDirect3DCreate = platform.noDirect3D;
    adapter.failCreateDevice = platform.failCreateDevice;
    SetAdapterOverrides(adapter);
    SetClockSource(platform.clock);
}

const SimulatedPlatform& CurrentSimulatedPlatform() { return Current(); }

void ResetSimulatedPlatform() {
    headless::Reset();
    ResetWindowing();
    SetDefaultProcedureObserver(nullptr);
    // The default set-up has a null clock, so this also puts timeGetTime back on the real one.
    SimulatePlatform(SimulatedPlatform());
}

}  // namespace platform
