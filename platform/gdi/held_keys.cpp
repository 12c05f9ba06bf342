#include "platform/gdi/held_keys.h"

#include "platform/win32/input.h"

namespace platform::gdi {

UINT HeldKeys::Observe(UINT message, WPARAM key, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN: held_[key] = lParam; break;
        case WM_KEYUP: held_.erase(key); break;
        case WM_SYSKEYUP:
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
        const auto bits = static_cast<uint32_t>(pressed);
        releases.push_back(
            {key, KeyMessageLParam(true, false, (bits >> 16) & 0xFFu, (bits & (1u << 24)) != 0)});
    }
    held_.clear();
    return releases;
}

}  // namespace platform::gdi
