// SPDX-License-Identifier: MIT
// A run asked to end by a signal (SIGINT, SIGTERM, SIGHUP) ends within a
// deadline even when the X server has stopped answering: Xlib would wait in
// poll for a reply that never comes, and the run would need SIGKILL and lose
// its statistics. A second after the signal, if the run still goes on, the
// display's connection is cut: the display is then lost, as when the server
// goes away, and the run ends as it does then, with its log and exit code 0.
#pragma once

namespace platform::sdl {

// How long a signalled run may take to end by itself.
constexpr long kEndGraceMs = 1000;

// Wraps SDL's own SIGINT and SIGTERM handlers so that they start the
// deadline too. Call after SDL's video has started (it installs those).
void CatchEndSignals();

// Starts the deadline, once; from a signal handler too (async-signal-safe).
void StartEndDeadline();

}  // namespace platform::sdl
