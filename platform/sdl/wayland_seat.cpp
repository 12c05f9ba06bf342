// SPDX-License-Identifier: MIT
#include "platform/sdl/wayland_seat.h"

#include <wayland-client.h>

#include <cstring>

namespace platform::sdl {
namespace {

// Makes a short connection of its own, has the registry announce what the compositor offers, and
// disconnects; Global leaves its finding in the prober's local flag.
void Global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "wl_seat") == 0) *static_cast<bool*>(data) = true;
}

void GlobalRemoved(void*, wl_registry*, uint32_t) {}

}  // namespace

WaylandSeat ProbeWaylandSeat() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return WaylandSeat::kNoCompositor;
    bool seat = false;
    static const wl_registry_listener listener = {Global, GlobalRemoved};
    wl_registry* registry = wl_display_get_registry(display);
    // The round trip returns after the globals already present were announced, so a flag still
    // false then means no seat.
    const bool answered = registry != nullptr &&
                          wl_registry_add_listener(registry, &listener, &seat) == 0 &&
                          wl_display_roundtrip(display) >= 0;
    if (registry != nullptr) wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // A failed exchange proves nothing about seats, and kNone would make VideoStart::Ready skip
    // Wayland.
    if (!answered) return WaylandSeat::kNoCompositor;
    return seat ? WaylandSeat::kOffered : WaylandSeat::kNone;
}

}  // namespace platform::sdl
