// SPDX-License-Identifier: MIT
// Another program taking the keyboard from a window for a while, as Alt+Tab
// does, then giving it back as a click on its taskbar button does: restored
// if minimised, and brought to the front.
// Usage: focus_thief SECONDS CLASS   (CLASS: the window class to give back to)
// Says when it has taken the keyboard, and whether that window was minimised
// meanwhile; exit code 1 when there is no window of that class.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles this thread's messages for `ms` milliseconds.
void Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    for (DWORD now = start; now - start < ms; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - (now - start), QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: focus_thief SECONDS CLASS\n", stderr);
        return 2;
    }
    const DWORD ms = static_cast<DWORD>(std::atof(argv[1]) * 1000.0);
    const HWND target = FindWindowA(argv[2], nullptr);
    if (target == nullptr) {
        std::fprintf(stderr, "focus_thief: no window of class %s\n", argv[2]);
        return 1;
    }
    WNDCLASSA type{};
    type.lpfnWndProc = Procedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "Tarvisk focus thief";
    RegisterClassA(&type);
    const HWND thief =
        CreateWindowExA(0, type.lpszClassName, "focus thief", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                        0, 320, 240, nullptr, nullptr, type.hInstance, nullptr);
    SetForegroundWindow(thief);
    SetFocus(thief);
    std::puts("focus_thief: the keyboard is taken");
    std::fflush(stdout);
    Pump(ms);
    std::printf("focus_thief: the window was %s\n",
                IsIconic(target) ? "minimised" : "not minimised");
    DestroyWindow(thief);
    // The taskbar's click on the window's button.
    if (IsIconic(target)) ShowWindow(target, SW_RESTORE);
    SetForegroundWindow(target);
    Pump(200);
    return 0;
}
