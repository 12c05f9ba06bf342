// Puts the headless backend and the adapter back to their defaults when made
// and again when gone, so that no test sees another's settings.
#pragma once

#include "platform/d3d8/adapter_seam.h"
#include "platform/headless/headless.h"

namespace test_support {

class PlatformReset {
public:
    PlatformReset() { Reset(); }
    ~PlatformReset() { Reset(); }
    PlatformReset(const PlatformReset&) = delete;
    PlatformReset& operator=(const PlatformReset&) = delete;

private:
    static void Reset() {
        platform::ClearAdapterOverrides();
        platform::headless::Reset();
    }
};

}  // namespace test_support
