// SPDX-License-Identifier: MIT
#include "platform/sdl/end_deadline.h"

#include <signal.h>
#include <sys/time.h>

#include "platform/sdl/x11_display.h"

namespace platform::sdl {
namespace {

// Puts a time limit on a run that was told to end. CatchEndSignals saves SDL's handlers and
// installs OnEndSignal over them; that calls the saved handler, then starts a timer whose SIGALRM
// cuts the display's connection. This flag keeps a later signal from pushing the deadline back.
volatile sig_atomic_t g_started = 0;
struct sigaction g_sdlInterrupt {
}, g_sdlTerminate{};

void OnDeadline(int) { AbandonDisplay(); }

void CallSdls(const struct sigaction& sdls, int signal) {
    if (sdls.sa_handler != SIG_DFL && sdls.sa_handler != SIG_IGN && sdls.sa_handler != nullptr)
        sdls.sa_handler(signal);
}

void OnEndSignal(int signal) {
    CallSdls(signal == SIGINT ? g_sdlInterrupt : g_sdlTerminate, signal);
    StartEndDeadline();
}

// Only where SDL handles the signal: one ignored (nohup, a background job)
// or left to its default stays so.
void Wrap(int signal, struct sigaction* sdls) {
    // This call only reads the current handler, so it is saved before OnEndSignal can need it.
    if (sigaction(signal, nullptr, sdls) != 0 || (sdls->sa_flags & SA_SIGINFO) != 0 ||
        sdls->sa_handler == SIG_DFL || sdls->sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnDeadline;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed before the wrappers, because an unhandled SIGALRM would kill the process.
    sigaction(SIGALRM, &action, nullptr);
    Wrap(SIGINT, &g_sdlInterrupt);
    Wrap(SIGTERM, &g_sdlTerminate);
}

void StartEndDeadline() {
    if (g_started) return;
    g_started = 1;
    struct itimerval deadline {};
    // 1000 ms gives 1 s and 0 µs; the interval stays zero, so the timer fires once.
    deadline.it_value.tv_sec = kEndGraceMs / 1000;
    deadline.it_value.tv_usec = (kEndGraceMs % 1000) * 1000;
    setitimer(ITIMER_REAL, &deadline, nullptr);
}

}  // namespace platform::sdl
