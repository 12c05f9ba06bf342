// SPDX-License-Identifier: MIT
#include "platform/d3d8/adapter_seam.h"

namespace platform {
namespace {

// Keeps one set of overrides for the whole process, made on first use; setting new ones replaces
// it entirely.
AdapterOverrides& Overrides() {
    static AdapterOverrides overrides;
    return overrides;
}

}  // namespace

void SetAdapterOverrides(const AdapterOverrides& overrides) { Overrides() = overrides; }
const AdapterOverrides& CurrentAdapterOverrides() { return Overrides(); }

}  // namespace platform
