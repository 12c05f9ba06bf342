// SPDX-License-Identifier: MIT
// Sleeping until the emulated retrace's next tick, with the system timer at
// 1 ms while a presenter lives: at Windows' 15.6 ms a wait of 16.7 ms lasts
// two ticks, and the rate would be 32 Hz.
#pragma once

#include <windows.h>

#include "platform/backend/retrace_pacer.h"

namespace platform::gdi {

// Sleeps until the deadline. Sleep counts in the system timer's ticks.
void WaitUntil(RetracePacer::Clock::time_point deadline);

// The finer system timer for as long as the object lives.
class FinerTimer {
public:
    FinerTimer();
    ~FinerTimer();
    FinerTimer(const FinerTimer&) = delete;
    FinerTimer& operator=(const FinerTimer&) = delete;

private:
    bool held_ = false;
};

}  // namespace platform::gdi
