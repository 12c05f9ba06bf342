// SPDX-License-Identifier: MIT
#include "platform/backend/frame_watch.h"

namespace platform {
namespace {
// One plain pointer, null at first; setting another does not delete the old one.
FrameWatcher* watcher = nullptr;
}

void SetFrameWatcher(FrameWatcher* set) { watcher = set; }
FrameWatcher* GetFrameWatcher() { return watcher; }

}  // namespace platform
