// SPDX-License-Identifier: MIT
#include "platform/seams/win32_seams.h"

#include <mmsystem.h>

#include <chrono>

namespace {

DWORD (*g_clockSource)() = nullptr;

DWORD MonotonicMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Only the low 32 bits are kept: 4294967301 ms reads as 5.
    return static_cast<DWORD>(static_cast<uint64_t>(ms));  // wraps modulo 2^32
}

}  // namespace

namespace platform {
void SetClockSource(DWORD (*source)()) { g_clockSource = source; }
}  // namespace platform

// The source is asked at each call. Queued messages are stamped from here too, so a replaced clock
// also sets MSG.time.
DWORD WINAPI timeGetTime(void) {
    return g_clockSource != nullptr ? g_clockSource() : MonotonicMilliseconds();
}
