#include "app/window_proc.h"

#include "app/application.h"

namespace {

// The held-key flag of an arrow key; null for every other key.
bool* ArrowFlag(WPARAM key) {
    if (g_app == nullptr) return nullptr;  // no run to drive (before or after it)
    switch (key) {
        case VK_UP: return &g_app->keyUp;
        case VK_DOWN: return &g_app->keyDown;
        case VK_LEFT: return &g_app->keyLeft;
        case VK_RIGHT: return &g_app->keyRight;
        default: return nullptr;
    }
}

}  // namespace

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_KEYDOWN:
            // Auto-repeat sends more of these for a held key: the flag stays set.
            if (bool* flag = ArrowFlag(wParam)) *flag = true;
            break;
        case WM_KEYUP:
            // Escape acts on its release, so that holding it does nothing yet.
            if (wParam == VK_ESCAPE) {
                DestroyWindow(window);
                return 0;
            }
            if (bool* flag = ArrowFlag(wParam)) *flag = false;
            break;
        case WM_SYSCOMMAND:
            // Alt or F10 alone asks for the keyboard menu (no mnemonic key:
            // lParam 0). The window has no menu, and the default handling
            // would hold the walk in a modal loop until that mode is left.
            // Other system commands, Alt+F4's close and Alt+Space's system
            // menu among them, go on.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
            break;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
