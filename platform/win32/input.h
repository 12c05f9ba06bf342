// The Win32 stand-in's input seam for the backends and the replay tool.
#pragma once

#include <windows.h>

namespace platform {

// Queues a keyboard message from the backend: it is delivered after every
// posted message and before WM_QUIT, as Win32 orders hardware input. False
// (and nothing queued) for a bogus or destroyed window.
BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The lParam of a key message: repeat count 1, the context code (Alt held,
// which the default handling of Alt+F4 reads), the previous key state (set
// on a repeat and on every release) and the transition state (set on a
// release). The scan code and extended-key bits are left 0: nothing reads them.
LPARAM KeyMessageLParam(bool release, bool repeat, bool altHeld);

}  // namespace platform
