#include "platform/gdi/held_keys.h"

#include "platform/win32/input.h"

namespace platform::gdi {

void HeldKeys::Observe(UINT message, WPARAM key, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN: held_[key] = lParam; break;
        // Released with Alt held, a key comes up as a system key.
        case WM_KEYUP:
        case WM_SYSKEYUP: held_.erase(key); break;
        default: break;
    }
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
