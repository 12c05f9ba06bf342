// The entry point: registers the window class, creates the main window
// hidden, starts the one Application and, only if the device and the room
// came up, shows the window and runs the main loop. Exit code 0 on every path.
#include <windows.h>

#include <new>

#include "app/application.h"
#include "app/log_file.h"
#include "app/version.h"
#include "app/window_proc.h"

namespace {

const char kClassName[] = "Tarvisk 4";
const char kCaption[] = "Tarvisk " TARVISK_VERSION;
constexpr int kDeviceWidth = 800;
constexpr int kDeviceHeight = 600;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const HINSTANCE module = GetModuleHandleA(nullptr);

    WNDCLASSEXA windowClass;
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = module;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    windowClass.hIconSm = nullptr;
    RegisterClassExA(&windowClass);

    const HWND window = CreateWindowExA(
        WS_EX_LEFT, kClassName, kCaption, WS_OVERLAPPEDWINDOW, 0, 0, GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, module, nullptr);

    // Without the object there is no log to open and nothing to run: the
    // window stays hidden and the program ends as after a failed start-up.
    g_app = new (std::nothrow) Application;
    if (g_app != nullptr) {
        g_app->OpenLog();
        // A second run in the folder of a running one leaves it alone: it
        // ends here, before any device or window, with nothing logged.
        if (!LogFileInUseByAnotherRun() && g_app->Initialise(window, kDeviceWidth, kDeviceHeight)) {
            ShowWindow(window, SW_SHOWDEFAULT);
            UpdateWindow(window);
            g_app->RunMainLoop();
        }
        DestroyApplication();
    }

    UnregisterClassA(kClassName, module);
    return 0;
}
