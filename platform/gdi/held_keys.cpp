// SPDX-License-Identifier: MIT
#include "platform/gdi/held_keys.h"

#include "platform/seams/input.h"

namespace platform::gdi {

UINT HeldKeys::Observe(UINT message, WPARAM key, LPARAM lParam) {
    switch (message) {
        // Auto-repeat overwrites the same entry, so a held key gets one release.
        case WM_KEYDOWN: held_[key] = lParam; break;
        case WM_KEYUP: held_.erase(key); break;
        case WM_SYSKEYUP:
            // WM_SYSKEYDOWN is never stored, so a key pressed with Alt already down finds nothing
            // to erase and keeps its WM_SYSKEYUP.
            if (held_.erase(key) != 0) return WM_KEYUP;
            break;
        default: break;
    }
    return message;
}

std::vector<KeyRelease> HeldKeys::TakeReleases() {
    std::vector<KeyRelease> releases;
    for (const auto& [key, pressed] : held_) {
        if (key == VK_ESCAPE) continue;
        // The press's scan code and extended-key bit, as Windows would give them.
        const auto keyBits = static_cast<uint32_t>(pressed) & 0x01FF0000u;
        // For Up, a press of 0x01480001 leaves 0x01480000: the repeat count is dropped.
        releases.push_back(
            {key, static_cast<LPARAM>(
                      keyBits | static_cast<uint32_t>(KeyMessageLParam(true, false, false)))});
    }
    held_.clear();
    return releases;
}

}  // namespace platform::gdi
