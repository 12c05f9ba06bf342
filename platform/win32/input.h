// The input seam for the backends and the replay tool: the Win32 stand-in's
// on Linux, platform/windows/win32_seams.cpp's on Windows.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform {

// Queues a keyboard message from the backend: it is delivered after every
// posted message and before WM_QUIT, as Win32 orders hardware input. False
// (and nothing queued) for a bogus or destroyed window.
BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The lParam of WM_KEYDOWN / WM_KEYUP: repeat count 1, the scan code, the
// extended-key bit, the previous key state (set on a repeat and on every
// release) and the transition state (set on a release).
inline LPARAM KeyMessageLParam(bool release, bool repeat, unsigned scanCode, bool extended) {
    uint32_t bits = 1;  // repeat count
    bits |= (scanCode & 0xFFu) << 16;
    if (extended) bits |= 1u << 24;
    if (release || repeat) bits |= 1u << 30;
    if (release) bits |= 1u << 31;
    return static_cast<LPARAM>(bits);  // zero-extended, as on 64-bit Windows
}

}  // namespace platform
