// The main loop: each pass hands on one waiting message or, when none is
// waiting, renders one frame, until WM_QUIT has been taken from the queue.
#include <windows.h>
#include <mmsystem.h>

#include "app/application.h"

void Application::RunMainLoop() {
    MSG msg;
    ZeroMemory(&msg, sizeof msg);  // anything but WM_QUIT before the first message

    // A first look lets the queue settle before the clock starts; a message
    // waiting now is copied into msg and still handled below.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    startTimeMs = timeGetTime();

    // msg keeps the last message taken: idle passes leave it alone.
    while (msg.message != WM_QUIT) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            RenderFrame();
        }
    }
}
