// SPDX-License-Identifier: MIT
#include "platform/gdi/retrace_wait.h"

#include <mmsystem.h>

#include <chrono>

namespace platform::gdi {

void WaitUntil(RetracePacer::Clock::time_point deadline) {
    for (;;) {
        const auto left = deadline - RetracePacer::Clock::now();
        if (left <= RetracePacer::Clock::duration::zero()) return;
        // Rounded up, 0.4 ms left sleeps 1 ms; rounded down it would be Sleep(0), spinning until
        // the deadline.
        Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
}

FinerTimer::FinerTimer() : held_(timeBeginPeriod(1) == TIMERR_NOERROR) {}

FinerTimer::~FinerTimer() {
    // Windows wants one timeEndPeriod for each successful timeBeginPeriod, with the same value.
    if (held_) timeEndPeriod(1);
}

}  // namespace platform::gdi
