// SPDX-License-Identifier: MIT
#include "platform/sdl/x11_event_slices.h"

#include <SDL_syswm.h>

#include <deque>

#include "platform/sdl/x11_display.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#endif

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The core event types, KeyPress to MappingNotify; extension events (and
// the generic ones, read apart) reach SDL at once.
constexpr int kFirstCoreEvent = KeyPress;
constexpr int kLastCoreEvent = MappingNotify;

// A bound on what is held: past it, events go to Xlib's queue as before.
constexpr size_t kMostHeld = size_t{1} << 17;

Display* g_display = nullptr;
WireToEvent g_convert[kLastCoreEvent + 1] = {};
bool g_holding = false;  // only while SDL pumps: its own waits for an event see it
std::deque<XEvent> g_held;

// Called by Xlib, its display locked, for each core event read from the
// server: false keeps the event out of Xlib's queue.
Bool Hold(Display* display, XEvent* event, xEvent* wire) {
    const int type = wire->u.u.type & 0x7F;
    if (!g_convert[type](display, event, wire)) return False;
    if (!g_holding || g_held.size() >= kMostHeld) return True;
    g_held.push_back(*event);
    return False;
}

// A key's auto-repeat, when the server does not hide it, is a release and a
// press of the same time: SDL must see both at once to tell it from a tap.
bool RepeatPair(const XEvent& release, const XEvent& press) {
    return release.type == KeyRelease && press.type == KeyPress &&
           release.xkey.keycode == press.xkey.keycode && press.xkey.time - release.xkey.time < 2;
}

// Takes the next event from Xlib's queue to hold. An extension's event
// (XInput 2's pointer motion, say) keeps its data in Xlib's "cookie jar"
// only until the next XNextEvent, which frees what was not claimed: held
// unclaimed, it would go back with its data freed, and SDL's XGetEventData
// would then hand it a null pointer to read. So its data is claimed here,
// and owned while it is held.
XEvent TakeToHold() {
    XEvent event;
    XNextEvent(g_display, &event);
    if (event.type == GenericEvent) XGetEventData(g_display, &event.xcookie);
    return event;
}

// Puts the first `most` held events (with a repeat's press beside its
// release) back at the head of Xlib's queue, in order; how many. Xlib
// queues a copy of a claimed event's data, for SDL to claim in its turn.
size_t Feed(size_t most) {
    size_t count = most < g_held.size() ? most : g_held.size();  // Xlibint.h has a min macro
    if (count > 0 && count < g_held.size() && RepeatPair(g_held[count - 1], g_held[count])) ++count;
    for (size_t i = count; i-- > 0;) {
        XPutBackEvent(g_display, &g_held[i]);
        if (g_held[i].type == GenericEvent) XFreeEventData(g_display, &g_held[i].xcookie);
    }
    g_held.erase(g_held.begin(), g_held.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

}  // namespace

void SliceX11Events(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (g_display != nullptr || window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return;
    g_display = info.info.x11.display;
    for (int type = kFirstCoreEvent; type <= kLastCoreEvent; ++type)
        g_convert[type] = XESetWireToEvent(g_display, type, Hold);
}

void PumpEventSlice(size_t most) {
    if (g_display == nullptr || DisplayLost()) return SDL_PumpEvents();
    // What was read while SDL waited on its own came after the held events.
    for (int queued = XEventsQueued(g_display, QueuedAlready);
         queued > 0 && g_held.size() < kMostHeld; --queued)
        g_held.push_back(TakeToHold());
    // The first pump reads what the server has sent; the next ones hand it on.
    g_holding = true;
    do {
        const size_t fed = Feed(most);  // one more than `most` for a repeat's press
        most -= fed < most ? fed : most;
        if (!CallUntilDisplayLost(SDL_PumpEvents)) break;
    } while (most > 0 && !g_held.empty());
    g_holding = false;
}

#else

void SliceX11Events(SDL_Window*) {}
void PumpEventSlice(size_t) { SDL_PumpEvents(); }

#endif

}  // namespace platform::sdl
