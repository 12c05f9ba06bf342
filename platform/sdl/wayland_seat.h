// SPDX-License-Identifier: MIT
// Whether the Wayland compositor that WAYLAND_DISPLAY names offers a seat (a
// keyboard and pointer's home). SDL's Wayland driver crashes when it starts
// on a compositor without one (weston's headless backend, say); the program
// could not be driven there anyway, so that driver is not tried.
#pragma once

namespace platform::sdl {

enum class WaylandSeat { kOffered, kNone, kNoCompositor };

WaylandSeat ProbeWaylandSeat();

}  // namespace platform::sdl
