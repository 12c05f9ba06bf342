// SPDX-License-Identifier: MIT
#include "platform/sdl/x11_display.h"

#include <SDL_syswm.h>

#include <setjmp.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::sdl {
namespace {

std::atomic<bool> g_lost{false};
sigjmp_buf* g_leave = nullptr;      // where a broken connection leaves to, when set
std::atomic<int> g_connection{-1};  // the watched connection's socket
std::atomic<bool> g_abandoned{false};

#if defined(SDL_VIDEO_DRIVER_X11)

// Called first; Xlib's own would print four lines and exit.
int OnConnectionBroken(Display*) {
    if (!g_lost.exchange(true))
        std::fputs(g_abandoned ? "tarvisk: the display does not answer; the run ends without it\n"
                               : "tarvisk: the display went away\n",
                   stderr);
    return 0;
}

// Called instead of exit(1): returning lets Xlib's call fail back to SDL;
// inside CallUntilDisplayLost, SDL is left at once.
void OnConnectionBrokenExit(Display*, void*) {
    g_lost = true;
    if (g_leave != nullptr) siglongjmp(*g_leave, 1);
}

// One round trip for the server's whole list, not one per name.
bool OffersDirectRendering(Display* display) {
    int count = 0;
    char** names = XListExtensions(display, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        for (const char* wanted : {"DRI3", "DRI2", "NV-GLX"})
            found = found || std::strcmp(names[i], wanted) == 0;
    if (names != nullptr) XFreeExtensionList(names);
    return found;
}

// The convention of EWMH window managers: the root names a window of theirs.
bool WindowManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &left, &data);
    const bool found = status == Success && type == XA_WINDOW && format == 32 && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

#endif

}  // namespace

X11Display WatchDisplay(SDL_Window* window) {
    X11Display facts;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
        return facts;
    Display* display = info.info.x11.display;
    // A request written to a server that has just gone fails like a read,
    // rather than ending the process without its statistics.
    signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(OnConnectionBroken);
    XSetIOErrorExitHandler(display, OnConnectionBrokenExit, nullptr);
    g_connection = ConnectionNumber(display);
    facts.watched = true;
    facts.windowManager = WindowManagerRuns(display);
    facts.directRendering = OffersDirectRendering(display);
#else
    (void)window;
#endif
    return facts;
}

bool DisplayLost() { return g_lost; }

void AbandonDisplay() {
    const int connection = g_connection;
    if (connection < 0 || g_lost) return;
    g_abandoned = true;
    shutdown(connection, SHUT_RDWR);
}

bool CallUntilDisplayLost(void (*call)()) {
    return CallUntilDisplayLost([](void* c) { reinterpret_cast<void (*)()>(c)(); },
                                reinterpret_cast<void*>(call));
}

bool CallUntilDisplayLost(void (*call)(void*), void* context) {
    if (g_lost) return false;
    sigjmp_buf* const outer = g_leave;
    sigjmp_buf leave;
    if (sigsetjmp(leave, 0) != 0) {
        g_leave = outer;
        return false;
    }
    g_leave = &leave;
    call(context);
    g_leave = outer;
    return !g_lost;
}

}  // namespace platform::sdl
