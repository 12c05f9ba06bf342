// SPDX-License-Identifier: MIT
// Window classes: registered by name, looked up without regard to case, and
// unregistered only while no window of the class is alive, as Win32 does.
#include <strings.h>

#include "platform/win32_stand_in/windowing.h"

namespace platform::win32 {
namespace {

// Win32 hands out class atoms from 0xC000 on; a name pointer below 0x10000
// is such an atom, never a string to read.
constexpr ATOM kFirstClassAtom = 0xC000;

bool IsAtom(LPCSTR nameOrAtom) { return reinterpret_cast<uintptr_t>(nameOrAtom) < 0x10000; }

bool Matches(const WindowClass& windowClass, LPCSTR nameOrAtom) {
    if (IsAtom(nameOrAtom))
        return windowClass.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom));
    return strcasecmp(windowClass.name.c_str(), nameOrAtom) == 0;
}

}  // namespace

const WindowClass* FindClass(LPCSTR nameOrAtom) {
    if (nameOrAtom == nullptr) return nullptr;
    for (const WindowClass& windowClass : ThreadWindowing().classes)
        if (Matches(windowClass, nameOrAtom)) return &windowClass;
    return nullptr;
}

}  // namespace platform::win32

using namespace platform::win32;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) ||
        windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        IsAtom(windowClass->lpszClassName) || windowClass->lpszClassName[0] == '\0')
        return 0;
    if (FindClass(windowClass->lpszClassName) != nullptr) return 0;  // already registered

    std::vector<WindowClass>& classes = ThreadWindowing().classes;
    ATOM atom = kFirstClassAtom;
    for (const WindowClass& existing : classes)
        if (existing.atom >= atom) atom = static_cast<ATOM>(existing.atom + 1);
    if (atom < kFirstClassAtom) return 0;  // the atom range is used up

    classes.push_back({windowClass->lpszClassName, atom, windowClass->lpfnWndProc,
                       windowClass->hInstance, windowClass->style});
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    const WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr || windowClass->instance != instance) return FALSE;
    Windowing& state = ThreadWindowing();
    for (const auto& [handle, window] : state.windows)
        if (window.classAtom == windowClass->atom) return FALSE;  // a window still uses it
    state.classes.erase(state.classes.begin() + (windowClass - state.classes.data()));
    return TRUE;
}
