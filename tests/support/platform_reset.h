// SPDX-License-Identifier: MIT
// Puts the simulated platform back to its defaults when made and again when
// gone, so that no test sees another's settings, windows or hooks. Every
// fixture that touches the platform holds one.
#pragma once

#include "platform/testing/simulated_platform.h"

namespace test_support {

class PlatformReset {
public:
    PlatformReset() { platform::ResetSimulatedPlatform(); }
    ~PlatformReset() { platform::ResetSimulatedPlatform(); }
    PlatformReset(const PlatformReset&) = delete;
    PlatformReset& operator=(const PlatformReset&) = delete;
};

}  // namespace test_support
