// The Win32 stand-in's input seam for the backends and the replay tool.
#pragma once

#include <windows.h>

namespace platform {

// Queues a keyboard message from the backend: it is delivered after every
// posted message and before WM_QUIT, as Win32 orders hardware input. False
// (and nothing queued) for a bogus or destroyed window.
BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The lParam of WM_KEYDOWN / WM_KEYUP: repeat count 1, the scan code, the
// extended-key bit, the previous key state (set on a repeat and on every
// release) and the transition state (set on a release).
LPARAM KeyMessageLParam(bool release, bool repeat, unsigned scanCode, bool extended);

}  // namespace platform
