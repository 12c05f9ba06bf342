// SPDX-License-Identifier: MIT
// What watches the walk frame by frame (platform/demo: recording it, or
// playing one back in place of the keyboard). Our device tells it when its
// presentation opens and after every frame it presents; the backends ask it
// whether the arrow keys come from it rather than from the keyboard. None is
// set unless a demo setting asks for one.
#pragma once

#include <windows.h>

namespace platform {

class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    virtual void PresentationOpened(HWND window) = 0;
    virtual void FramePresented() = 0;
    virtual bool ArrowKeysPlayed() const = 0;
};

void SetFrameWatcher(FrameWatcher* watcher);
FrameWatcher* GetFrameWatcher();  // null when none is set

// Whether the keyboard's arrow keys are to be left out: a demo plays them.
inline bool KeyboardArrowsIgnored() {
    const FrameWatcher* watcher = GetFrameWatcher();
    return watcher != nullptr && watcher->ArrowKeysPlayed();
}

inline bool IsArrowKey(WPARAM key) {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

}  // namespace platform
