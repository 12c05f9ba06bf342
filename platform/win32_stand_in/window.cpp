// SPDX-License-Identifier: MIT
// Windows: created hidden unless WS_VISIBLE, shown, updated and destroyed,
// each step sending its messages to the window procedure at once, as
// SendMessageA does, and mirrored to the backend. Handles are never reused
// and never dereferenced: a bogus or destroyed handle makes every call fail.
//
// What this stand-in leaves out: child windows (the parent is only checked),
// the creation record (WM_NCCREATE and WM_CREATE carry lParam 0), painting
// (UpdateWindow sends one WM_PAINT after a window is shown; nothing queues
// WM_PAINT), window positions beyond what CreateWindowExA was given.
#include <atomic>

#include "platform/backend/backend.h"
#include "platform/seams/win32_seams.h"
#include "platform/win32_stand_in/windowing.h"

namespace platform::win32 {

Windowing& ThreadWindowing() {
    thread_local Windowing state;
    return state;
}

Window* FindWindowRecord(HWND window) {
    auto& windows = ThreadWindowing().windows;
    const auto found = windows.find(window);
    return found == windows.end() ? nullptr : &found->second;
}

namespace {

void (*g_defaultProcedureObserver)(HWND, UINT, WPARAM, LPARAM) = nullptr;

HWND NewHandle() {
    static std::atomic<uintptr_t> lastHandle{0x10000};
    return reinterpret_cast<HWND>(lastHandle.fetch_add(4) + 4);
}

// Ends a window whose WM_DESTROY has been sent (or never will be): the last
// message, then the handle is gone with everything queued for it.
void Forget(HWND handle) {
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    ThreadWindowing().windows.erase(handle);
    DiscardMessagesFor(handle);
}

}  // namespace
}  // namespace platform::win32

namespace platform {
void ResetWindowing() { win32::ThreadWindowing() = win32::Windowing(); }
void SetDefaultProcedureObserver(void (*observer)(HWND, UINT, WPARAM, LPARAM)) {
    win32::g_defaultProcedureObserver = observer;
}
}  // namespace platform

using namespace platform::win32;

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU, HINSTANCE, LPVOID) {
    const WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr) return nullptr;
    if (parent != nullptr && FindWindowRecord(parent) == nullptr) return nullptr;

    Window record;
    record.classAtom = windowClass->atom;
    record.procedure = windowClass->procedure;
    record.caption = windowName != nullptr ? windowName : "";
    record.style = style & ~static_cast<DWORD>(WS_VISIBLE);  // set by ShowWindow below
    record.x = x;
    record.y = y;
    record.width = width > 0 ? width : 0;
    record.height = height > 0 ? height : 0;
    const HWND handle = NewHandle();
    ThreadWindowing().windows.emplace(handle, record);

    if (SendMessageA(handle, WM_NCCREATE, 0, 0) == FALSE) {
        if (FindWindowRecord(handle) != nullptr) Forget(handle);
        return nullptr;
    }
    if (FindWindowRecord(handle) == nullptr) return nullptr;  // destroyed by its own procedure
    platform::GetBackend().WindowCreated(handle, record.caption.c_str(), record.width,
                                         record.height);
    if (SendMessageA(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (FindWindowRecord(handle) == nullptr) return nullptr;
    if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
    return FindWindowRecord(handle) != nullptr ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->destroying) return FALSE;
    window->destroying = true;
    window->visible = false;
    platform::GetBackend().WindowDestroyed(handle);
    SendMessageA(handle, WM_DESTROY, 0, 0);
    Forget(handle);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) { return FindWindowRecord(handle) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND handle) {
    const Window* window = FindWindowRecord(handle);
    return window != nullptr && window->visible;
}

// Returns whether the window was visible before, as Win32 does.
BOOL WINAPI ShowWindow(HWND handle, int command) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return FALSE;
    const bool wasVisible = window->visible;
    const bool show = command != SW_HIDE;
    if (show == wasVisible || (show && window->destroying)) return wasVisible;

    window->visible = show;
    if (show) {
        window->style |= WS_VISIBLE;
        window->needsPaint = true;
    } else {
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    SendMessageA(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (show && FindWindowRecord(handle) != nullptr) platform::GetBackend().WindowShown(handle);
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return FALSE;
    if (window->visible && window->needsPaint) {
        window->needsPaint = false;
        SendMessageA(handle, WM_PAINT, 0, 0);
    }
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* window = FindWindowRecord(handle);
    if (window == nullptr) return 0;
    const WNDPROC procedure = window->procedure;  // the record may move during the call
    return procedure(handle, message, wParam, lParam);
}

// The default handling: WM_NCCREATE lets creation go on, WM_CLOSE destroys
// the window, and Alt+F4 asks for the close, as the system menu's Close
// does; every other message is simply accepted with 0.
LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_defaultProcedureObserver != nullptr)
        g_defaultProcedureObserver(handle, message, wParam, lParam);
    constexpr LPARAM kAltHeld = LPARAM{1} << 29;
    switch (message) {
        case WM_NCCREATE: return TRUE;
        case WM_CLOSE: DestroyWindow(handle); return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & kAltHeld) != 0)
                PostMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are the system's own.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(handle, WM_CLOSE, 0, 0);
            return 0;
        default: return 0;
    }
}
