// SPDX-License-Identifier: MIT
// The input seam for the backends and the replay tool: the Win32 stand-in's
// on Linux, platform/windows_native/win32_seams.cpp's on Windows.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform {

// Queues a keyboard message from the backend: it is delivered after every
// posted message and before WM_QUIT, as Win32 orders hardware input. False
// (and nothing queued) for a bogus or destroyed window.
BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The lParam of a key message: repeat count 1, the context code (Alt held,
// which the default handling of Alt+F4 reads), the previous key state (set
// on a repeat and on every release) and the transition state (set on a
// release). The scan code and extended-key bits are left 0: nothing reads them.
inline LPARAM KeyMessageLParam(bool release, bool repeat, bool altHeld) {
    uint32_t bits = 1;  // repeat count
    if (altHeld) bits |= 1u << 29;
    if (release || repeat) bits |= 1u << 30;
    if (release) bits |= 1u << 31;
    return static_cast<LPARAM>(bits);  // zero-extended, as on 64-bit Windows
}

}  // namespace platform
