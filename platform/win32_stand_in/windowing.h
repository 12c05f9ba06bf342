// SPDX-License-Identifier: MIT
// The windowing state that the Win32 stand-in's files share: the thread's
// window classes, its windows and its message queue. Internal to
// platform/win32_stand_in; the program sees only <windows.h>.
//
// Classes, windows and the queue all belong to the thread that made them:
// a handle made on one thread is unknown (and fails safely) on another. The
// program runs on one thread, so this costs it nothing and needs no lock.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform::win32 {

struct WindowClass {
    std::string name;  // as registered; looked up without regard to case
    ATOM atom = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    UINT style = 0;
};

struct Window {
    ATOM classAtom = 0;
    WNDPROC procedure = nullptr;
    std::string caption;
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    bool needsPaint = false;  // shown and not painted since
    bool destroying = false;  // WM_DESTROY under way: the handle still works
};

struct MessageQueue {
    std::deque<MSG> posted;  // PostMessageA, TranslateMessage: first in, first out
    std::deque<MSG> input;   // keyboard from the backend: after every posted message
    bool quitPending = false;
    int quitCode = 0;
};

struct Windowing {
    std::vector<WindowClass> classes;
    std::map<HWND, Window> windows;
    MessageQueue queue;
};

// The calling thread's state.
Windowing& ThreadWindowing();

// The live window for a handle, or null for a bogus or destroyed one. The
// pointer is good only until the next call that can run a window procedure.
Window* FindWindowRecord(HWND window);

const WindowClass* FindClass(LPCSTR nameOrAtom);

// Drops every queued message addressed to a window that is going away.
void DiscardMessagesFor(HWND window);

}  // namespace platform::win32
