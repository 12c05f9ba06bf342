// SPDX-License-Identifier: MIT
// The few system services the program asks for: the screen's size, the
// standard cursor and its own module handle.
#include "platform/backend/backend.h"

namespace {

// Fixed, never-dereferenced handles: the program's module and the arrow.
const HMODULE kProgramModule = reinterpret_cast<HMODULE>(uintptr_t{0x400000});
const HCURSOR kArrowCursor = reinterpret_cast<HCURSOR>(uintptr_t{0x10003});

}  // namespace

// The primary screen's size from the backend; 0 when there is no screen, as
// for any index this stand-in does not know.
int WINAPI GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
    int width = 0, height = 0;
    if (!platform::GetBackend().ScreenSize(&width, &height)) return 0;
    return index == SM_CXSCREEN ? width : height;
}

// Only the system's own arrow cursor exists; there are no cursor resources.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
    return instance == nullptr && cursorName == IDC_ARROW ? kArrowCursor : nullptr;
}

// The program is the only module: null names it; any other name is unknown.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    return moduleName == nullptr ? kProgramModule : nullptr;
}
