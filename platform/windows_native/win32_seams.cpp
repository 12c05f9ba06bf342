// SPDX-License-Identifier: MIT
// On Windows the program's Win32 calls are Windows' own. For the tests and
// the replay tool, which run it on the headless backend, this file stands
// between the program and a few of them, through their import entries, and
// does what the Win32 stand-in does on Linux: window creation, showing and
// destruction are mirrored to the backend, a message queue that runs empty
// lets the backend turn its input into messages, timeGetTime reads the
// clock source when one is set, and DefWindowProcA calls can be watched.
// Each stand-in calls Windows' own function, found at run time. tarvisk.exe
// does not link this file.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/desktop_keys.h"
#include "platform/seams/input.h"
#include "platform/seams/win32_seams.h"

namespace {

template <class Function>
Function SystemFunction(const char* module, const char* name) {
    HMODULE loaded = GetModuleHandleA(module);
    if (loaded == nullptr) loaded = LoadLibraryA(module);
    FARPROC found = loaded != nullptr ? GetProcAddress(loaded, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

#define TARVISK_SYSTEM(module, name) SystemFunction<decltype(&name)>(module, #name)

struct Seams {
    decltype(&RegisterClassExA) registerClass = TARVISK_SYSTEM("user32.dll", RegisterClassExA);
    decltype(&CreateWindowExA) createWindow = TARVISK_SYSTEM("user32.dll", CreateWindowExA);
    decltype(&ShowWindow) showWindow = TARVISK_SYSTEM("user32.dll", ShowWindow);
    decltype(&DestroyWindow) destroyWindow = TARVISK_SYSTEM("user32.dll", DestroyWindow);
    decltype(&PeekMessageA) peekMessage = TARVISK_SYSTEM("user32.dll", PeekMessageA);
    decltype(&DefWindowProcA) defWindowProc = TARVISK_SYSTEM("user32.dll", DefWindowProcA);
    decltype(&timeGetTime) systemClock = TARVISK_SYSTEM("winmm.dll", timeGetTime);

    DWORD (*clockSource)() = nullptr;
    void (*defaultProcedureObserver)(HWND, UINT, WPARAM, LPARAM) = nullptr;
    // Classes registered through here, for ResetWindowing to unregister.
    std::vector<std::pair<std::string, HINSTANCE>> classes;
};

Seams& TheSeams() {
    static Seams seams;
    return seams;
}

ATOM WINAPI SeamRegisterClassExA(const WNDCLASSEXA* windowClass) {
    const ATOM atom = TheSeams().registerClass(windowClass);
    const LPCSTR name = windowClass->lpszClassName;
    if (atom != 0 && reinterpret_cast<uintptr_t>(name) > 0xFFFF)  // a name, not an atom
        TheSeams().classes.emplace_back(name, windowClass->hInstance);
    return atom;
}

HWND WINAPI SeamCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID param) {
    const HWND window = TheSeams().createWindow(exStyle, className, windowName, style, x, y, width,
                                                height, parent, menu, instance, param);
    if (window != nullptr)
        platform::GetBackend().WindowCreated(window, windowName != nullptr ? windowName : "", width,
                                             height);
    return window;
}

BOOL WINAPI SeamShowWindow(HWND window, int command) {
    const BOOL wasVisible = TheSeams().showWindow(window, command);
    if (IsWindowVisible(window)) platform::GetBackend().WindowShown(window);
    return wasVisible;
}

BOOL WINAPI SeamDestroyWindow(HWND window) {
    const BOOL destroyed = TheSeams().destroyWindow(window);
    if (destroyed) platform::GetBackend().WindowDestroyed(window);
    return destroyed;
}

// As on Linux: when the queue holds nothing, the backend's input comes next.
BOOL WINAPI SeamPeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax,
                             UINT removeFlags) {
    if (TheSeams().peekMessage(msg, window, filterMin, filterMax, removeFlags)) return TRUE;
    platform::GetBackend().PumpEvents();
    return TheSeams().peekMessage(msg, window, filterMin, filterMax, removeFlags);
}

LRESULT WINAPI SeamDefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TheSeams().defaultProcedureObserver != nullptr)
        TheSeams().defaultProcedureObserver(window, message, wParam, lParam);
    return TheSeams().defWindowProc(window, message, wParam, lParam);
}

DWORD WINAPI SeamTimeGetTime() {
    return TheSeams().clockSource != nullptr ? TheSeams().clockSource() : TheSeams().systemClock();
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

}  // namespace

// The import entries through which every call of the program goes: defined
// here, they take the place of those in Windows' import libraries. Their
// names are the linker's: on 32-bit x86, __stdcall's decorated ones (the
// arguments' size in bytes after the @).
#if defined(__i386__)
#define TARVISK_IMPORT(name, argumentBytes) __asm__("__imp__" #name "@" #argumentBytes)
#else
#define TARVISK_IMPORT(name, argumentBytes) __asm__("__imp_" #name)
#endif
decltype(&RegisterClassExA) importRegisterClassExA TARVISK_IMPORT(RegisterClassExA,
                                                                  4) = SeamRegisterClassExA;
decltype(&CreateWindowExA) importCreateWindowExA TARVISK_IMPORT(CreateWindowExA,
                                                                48) = SeamCreateWindowExA;
decltype(&ShowWindow) importShowWindow TARVISK_IMPORT(ShowWindow, 8) = SeamShowWindow;
decltype(&DestroyWindow) importDestroyWindow TARVISK_IMPORT(DestroyWindow, 4) = SeamDestroyWindow;
decltype(&PeekMessageA) importPeekMessageA TARVISK_IMPORT(PeekMessageA, 20) = SeamPeekMessageA;
decltype(&DefWindowProcA) importDefWindowProcA TARVISK_IMPORT(DefWindowProcA,
                                                              16) = SeamDefWindowProcA;
decltype(&timeGetTime) importTimeGetTime TARVISK_IMPORT(timeGetTime, 0) = SeamTimeGetTime;

namespace platform {

void SetClockSource(DWORD (*source)()) { TheSeams().clockSource = source; }

void SetDefaultProcedureObserver(void (*observer)(HWND, UINT, WPARAM, LPARAM)) {
    TheSeams().defaultProcedureObserver = observer;
}

// Keyboard input posted to the window: Windows' own queue has no room for
// input from elsewhere, so it goes in line with posted messages. The
// platform's own keys are answered here, between the same two frames as
// the stand-in's dispatch answers them on Linux: Alt+Enter is not posted.
BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const DesktopKey desktop = ClassifyDesktopKey(message, wParam, lParam);
    if (desktop.toggleFullScreen) GetBackend().ToggleFullScreen();
    if (desktop.saveScreenshot) GetBackend().SaveScreenshot();
    if (desktop.taken) return IsWindow(window);
    return PostMessageA(window, message, wParam, lParam);
}

// The thread's windows are destroyed with Windows' default procedure in
// place of their own, so that none of the program's code runs; then the
// queue is emptied and the classes registered here are unregistered.
void ResetWindowing() {
    Seams& seams = TheSeams();
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(seams.defWindowProc));
        seams.destroyWindow(window);
    }
    MSG msg;
    while (seams.peekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    for (const auto& [name, instance] : seams.classes) UnregisterClassA(name.c_str(), instance);
    seams.classes.clear();
}

}  // namespace platform
