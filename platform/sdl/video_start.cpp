// SPDX-License-Identifier: MIT
#include "platform/sdl/video_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/end_deadline.h"
#include "platform/sdl/hangup.h"
#include "platform/sdl/wayland_seat.h"
#include "platform/sdl/x11_display.h"

namespace platform::sdl {
namespace {

bool DisplayNamed(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool IsInvisible(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
           std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
}

// The user's own choice if there is one; otherwise every driver SDL has that
// can show a window here: X11 and Wayland only where their display is named
// (trying them elsewhere prints complaints of their own).
std::vector<std::string> CandidateDrivers() {
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0')
        return {chosen};
    const bool x11 = DisplayNamed("DISPLAY");
    const bool wayland = DisplayNamed("WAYLAND_DISPLAY");
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || IsInvisible(name)) continue;
        if (std::strcmp(name, "x11") == 0 && !x11) continue;
        if (std::strcmp(name, "wayland") == 0 && !wayland) continue;
        drivers.push_back(name);
    }
    return drivers;
}

// SDL's XRandR path puts every window on the outputs of screen 0, whatever
// DISPLAY says; without it, SDL takes the default screen, at its size. The
// user's own SDL_VIDEO_X11_XRANDR still wins: a hint's variable overrides it.
void KeepToTheScreenNamed() {
    const int screen = X11ScreenNumber(std::getenv("DISPLAY"));
    if (screen > 0) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}

}  // namespace

int X11ScreenNumber(const char* display) {
    if (display == nullptr) return 0;
    const char* number = std::strrchr(display, ':');  // after the host, which may have colons
    if (number == nullptr) return -1;
    const char* dot = std::strchr(number, '.');
    if (dot == nullptr) return 0;
    if (dot[1] == '\0' || std::strspn(dot + 1, "0123456789") != std::strlen(dot + 1) ||
        std::strlen(dot + 1) > 6)
        return -1;
    return std::atoi(dot + 1);
}

VideoStart::~VideoStart() {
    // SDL's teardown talks to the display: not to one that is gone.
    if (DisplayLost()) return;
    if (ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool VideoStart::Ready() {
    if (tried_) return ready_;
    tried_ = true;
    std::string reason;
    const auto note = [&reason](const std::string& what) {
        reason += (reason.empty() ? "" : "; ") + what;
    };
    if (!DisplayNamed("DISPLAY") && !DisplayNamed("WAYLAND_DISPLAY"))
        note("DISPLAY and WAYLAND_DISPLAY are not set");
    for (const std::string& driver : CandidateDrivers()) {
        if (driver == "wayland" && ProbeWaylandSeat() == WaylandSeat::kNone) {
            note("wayland: the compositor offers no seat (no keyboard)");
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (driver == "x11") KeepToTheScreenNamed();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (!IsInvisible(SDL_GetCurrentVideoDriver())) {
                ready_ = true;
                CatchHangup();      // beside SDL's own SIGINT and SIGTERM handlers
                CatchEndSignals();  // ... which then start the deadline too
                return true;
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            note(driver + ": only an invisible display");
        } else {
            note(driver + ": " + SDL_GetError());
        }
    }
    if (reason.empty()) note("no display driver");
    // Reported once, by the device whose presentation this fails.
    error_ = "no display available (SDL: " + reason + ")";
    return false;
}

}  // namespace platform::sdl
