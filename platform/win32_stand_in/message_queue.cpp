// SPDX-License-Identifier: MIT
// The thread's message queue, in Win32's order: posted messages first, in
// the order they were posted; then keyboard input from the backend, in its
// order; then WM_QUIT, once nothing else matching is queued. When nothing at
// all matches, PeekMessageA lets the backend turn its pending events into
// messages once and looks again.
#include <mmsystem.h>

#include "platform/backend/backend.h"
#include "platform/backend/desktop_keys.h"
#include "platform/seams/input.h"
#include "platform/win32_stand_in/windowing.h"

namespace platform::win32 {
namespace {

// The window filter of PeekMessageA: null takes every message of the thread,
// (HWND)-1 only those posted to no window, any other handle only its own.
bool WindowMatches(HWND filter, HWND target) {
    if (filter == nullptr) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
    return filter == target;
}

bool MessageMatches(UINT filterMin, UINT filterMax, UINT message) {
    if (filterMin == 0 && filterMax == 0) return true;
    return filterMin <= message && message <= filterMax;
}

MSG Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    return msg;
}

bool TakeFrom(std::deque<MSG>& queue, HWND window, UINT filterMin, UINT filterMax, bool remove,
              MSG* out) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!WindowMatches(window, it->hwnd) || !MessageMatches(filterMin, filterMax, it->message))
            continue;
        *out = *it;
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

bool Take(HWND window, UINT filterMin, UINT filterMax, bool remove, MSG* out) {
    MessageQueue& queue = ThreadWindowing().queue;
    if (TakeFrom(queue.posted, window, filterMin, filterMax, remove, out)) return true;
    if (TakeFrom(queue.input, window, filterMin, filterMax, remove, out)) return true;
    if (!queue.quitPending) return false;
    // Win32 hands out WM_QUIT whatever the filters say.
    *out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (remove) queue.quitPending = false;
    return true;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

}  // namespace

void DiscardMessagesFor(HWND window) {
    MessageQueue& queue = ThreadWindowing().queue;
    for (std::deque<MSG>* list : {&queue.posted, &queue.input})
        std::erase_if(*list, [window](const MSG& msg) { return msg.hwnd == window; });
}

}  // namespace platform::win32

namespace platform {

BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const win32::Window* record = win32::FindWindowRecord(window);
    if (record == nullptr || record->destroying) return FALSE;
    win32::ThreadWindowing().queue.input.push_back(win32::Make(window, message, wParam, lParam));
    return TRUE;
}

}  // namespace platform

using namespace platform::win32;

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != nullptr && FindWindowRecord(window) == nullptr) return FALSE;
    ThreadWindowing().queue.posted.push_back(Make(window, message, wParam, lParam));
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    MessageQueue& queue = ThreadWindowing().queue;
    queue.quitPending = true;
    queue.quitCode = exitCode;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr) return FALSE;
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (Take(window, filterMin, filterMax, remove, msg)) return TRUE;
    platform::GetBackend().PumpEvents();
    return Take(window, filterMin, filterMax, remove, msg) ? TRUE : FALSE;
}

// Nothing here turns keys into characters (the program reads none); like
// Win32 it reports key messages as translated and every other as not.
BOOL WINAPI TranslateMessage(const MSG* msg) {
    return msg != nullptr && IsKeyMessage(msg->message);
}

// Hands a message to its window's procedure. A message for no window (such
// as WM_QUIT) or for a window that is gone goes nowhere. The platform's own
// keys are answered first: Alt+Enter goes no further, F12 goes on.
LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr || FindWindowRecord(msg->hwnd) == nullptr) return 0;
    const platform::DesktopKey desktop =
        platform::ClassifyDesktopKey(msg->message, msg->wParam, msg->lParam);
    if (desktop.toggleFullScreen) platform::GetBackend().ToggleFullScreen();
    if (desktop.saveScreenshot) platform::GetBackend().SaveScreenshot();
    if (desktop.taken) return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
