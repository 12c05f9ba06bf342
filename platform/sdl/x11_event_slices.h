// SPDX-License-Identifier: MIT
// X11 events handed to SDL a slice at a time. SDL 2's X11 pump looks through
// all of Xlib's queue at every key release (to tell a held key's auto-repeat
// from a real release), so n queued events cost about n²/2 looks: a backlog
// of keys typed at a stopped program took seconds to minutes to drain before
// Escape acted. Here, while SDL pumps, the core events read from the server
// wait in a queue of our own, in the order they came, and SDL is given at
// most a slice of them per pump: its queue stays short and a backlog drains
// at a slice a frame, in order.
#pragma once

#include <SDL.h>

#include <cstddef>

namespace platform::sdl {

// Takes over the reading of the window's display's events, when it is an
// X11 one; nothing otherwise.
void SliceX11Events(SDL_Window* window);

// One pump of SDL's events that hands on at most `most` X11 events (all of
// SDL's own pump where the events are not sliced). The events it turns into
// are then in SDL's queue.
void PumpEventSlice(size_t most);

}  // namespace platform::sdl
