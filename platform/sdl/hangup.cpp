// SPDX-License-Identifier: MIT
#include "platform/sdl/hangup.h"

#include <signal.h>

#include "platform/sdl/end_deadline.h"

namespace platform::sdl {
namespace {

// Notes SIGHUP in a flag that HangupCaught reads outside the handler, and starts the shared
// deadline in case the run does not end by itself.
volatile sig_atomic_t g_hangup = 0;

void OnHangup(int) {
    g_hangup = 1;
    StartEndDeadline();
}

}  // namespace

void CatchHangup() {
    struct sigaction current {};
    // Reads the current handler first, so an ignored SIGHUP stays ignored.
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnHangup;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

bool HangupCaught() { return g_hangup != 0; }

}  // namespace platform::sdl
