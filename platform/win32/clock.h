// Test seam for timeGetTime.
#pragma once

#include <windows.h>

namespace platform {

// Replaces the clock's source; null restores the real monotonic clock.
void SetClockSource(DWORD (*source)());

}  // namespace platform
