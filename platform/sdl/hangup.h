// SPDX-License-Identifier: MIT
// SIGHUP (the terminal that started the program closed) asks the run to end,
// as SIGINT and SIGTERM do through SDL_QUIT. The handler only sets a flag;
// the backend looks at it while turning events into messages.
#pragma once

namespace platform::sdl {

// Installs the handler, unless SIGHUP is ignored (as under nohup).
void CatchHangup();

// True once SIGHUP has arrived.
bool HangupCaught();

}  // namespace platform::sdl
