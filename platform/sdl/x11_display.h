// SPDX-License-Identifier: MIT
// The X11 connection under SDL's window. Xlib ends the process with exit
// code 1 when the connection breaks (the X server killed, the window killed
// with xkill); here it only marks the display lost, so that the run ends as
// if the window had been closed, with its statistics written and exit code
// 0, and nothing calls the dead display again. Also the facts about the
// server that choose the presentation path without loading OpenGL.
#pragma once

#include <SDL.h>

namespace platform::sdl {

struct X11Display {
    bool watched = false;          // an X11 window, its connection watched
    bool windowManager = false;    // a window manager runs (it answers full-screen requests)
    bool directRendering = false;  // DRI2, DRI3 or NVIDIA's GLX: a GPU may render
};

// For the window's display, when it is an X11 one; all false otherwise.
X11Display WatchDisplay(SDL_Window* window);

// True once the watched connection has broken.
bool DisplayLost();

// Cuts the watched connection, for a server that no longer answers: Xlib's
// next wait or request fails, and the display is lost from then on, said as
// "does not answer". From a signal handler too (async-signal-safe).
void AbandonDisplay();

// Calls `call`. When the watched connection breaks inside it, `call` is left
// there and then, and false returned: SDL's X11 pump would otherwise go on
// with the events it holds, and its next request on the dead connection
// crashes Xlib. Nothing may call the display again afterwards.
bool CallUntilDisplayLost(void (*call)());
// The same for any call that may reach the display: `call(context)`. Calls
// may nest; the innermost is the one left.
bool CallUntilDisplayLost(void (*call)(void*), void* context);
template <class Call>
bool CallUntilDisplayLost(Call&& call) {
    return CallUntilDisplayLost([](void* c) { (*static_cast<Call*>(c))(); },
                                static_cast<void*>(&call));
}

}  // namespace platform::sdl
