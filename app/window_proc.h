// The main window's procedure: the arrow keys drive the held-key flags of
// g_app, the release of Escape ends the run.
#pragma once

#include <windows.h>

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
