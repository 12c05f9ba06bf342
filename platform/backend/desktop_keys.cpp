// SPDX-License-Identifier: MIT
#include "platform/backend/desktop_keys.h"

#include <cstring>

namespace platform {
namespace {

constexpr LPARAM kAltHeld = LPARAM{1} << 29;
constexpr LPARAM kWasDown = LPARAM{1} << 30;  // a repeat of a held key

}  // namespace

DesktopKey ClassifyDesktopKey(UINT message, WPARAM key, LPARAM lParam) {
    DesktopKey answer;
    const bool alt = (lParam & kAltHeld) != 0;
    const bool first = (lParam & kWasDown) == 0;
    switch (message) {
        case WM_SYSKEYDOWN:
            if (key == VK_RETURN && alt) {
                // Held down, it switches once; its repeats are taken all the same.
                answer.toggleFullScreen = first;
                answer.taken = true;
                return answer;
            }
            [[fallthrough]];
        case WM_KEYDOWN: answer.saveScreenshot = key == VK_F12 && first; return answer;
        case WM_SYSCHAR:
            // Alt+Enter's character: the default handling would look for a
            // menu with that mnemonic, and beep.
            answer.taken = key == '\r' && alt;
            return answer;
        default: return answer;
    }
}

bool StartsWindowed(const char* setting, bool* known) {
    *known = true;
    if (setting == nullptr || *setting == '\0' || std::strcmp(setting, "0") == 0) return false;
    if (std::strcmp(setting, "1") == 0) return true;
    *known = false;
    return false;
}

}  // namespace platform
