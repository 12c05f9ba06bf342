// SPDX-License-Identifier: MIT
// The Win32 seams for tests and the replay tool: the stand-in's on Linux,
// platform/windows_native/win32_seams.cpp's on Windows. Set up through
// platform/testing/simulated_platform.h, which also resets them.
#pragma once

#include <windows.h>

namespace platform {

// Replaces the clock's source; null restores the real monotonic clock.
void SetClockSource(DWORD (*source)());

// Called with the four arguments of every DefWindowProcA call, for tests
// that check what reaches the default handling; null stops it.
void SetDefaultProcedureObserver(void (*observer)(HWND, UINT, WPARAM, LPARAM));

// Forgets every window, class and queued message of the calling thread
// without running any window procedure: a clean start for the next test.
void ResetWindowing();

}  // namespace platform
