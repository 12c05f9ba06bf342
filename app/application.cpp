#include "app/application.h"

#include <mmsystem.h>

#include "app/log_file.h"
#include "scene/textured_box.h"

Application* g_app = nullptr;

Application::Application()
    : keyUp(false),
      keyDown(false),
      keyLeft(false),
      keyRight(false),
      logEnabled(false),
      d3d(nullptr),
      device(nullptr),
      frameCount(0),
      startTimeMs(0),
      endTimeMs(0),
      leftWall(nullptr),
      nearWall(nullptr),
      floor(nullptr),
      rightWall(nullptr),
      farWall(nullptr),
      thrust(0.0f),
      speed(0.0f),
      bobStep(0.0f),
      stepCount(0),
      stepPhase(0),
      moving(0),
      turnThrust(0.0f),
      turnRate(0.0f) {
    const D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 at(0.0f, 0.0f, 100.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
}

namespace {

void DeleteBox(TexturedBox*& box) {
    if (box == nullptr) return;
    delete box;
    box = nullptr;
}

template <typename Interface>
void ReleaseOnce(Interface*& object) {
    if (object == nullptr) return;
    object->Release();
    object = nullptr;
}

}  // namespace

Application::~Application() {
    endTimeMs = timeGetTime();
    // Unsigned arithmetic: a clock that wrapped during the run still gives
    // the elapsed time.
    const uint32_t durationS = (endTimeMs - startTimeMs) / 1000u;
    // A run shorter than a second has no whole seconds to divide by: its
    // average is shown as 0 rather than dividing by zero.
    const uint32_t averageFps = durationS == 0 ? 0 : frameCount / durationS;

    WriteLog("Statistics:");
    WriteLog("\tStart Time (ms): %d", static_cast<int32_t>(startTimeMs));
    WriteLog("\tEnd Time (ms): %d", static_cast<int32_t>(endTimeMs));
    WriteLog("\tDuration (s): %d", static_cast<int32_t>(durationS));
    WriteLog("\tTotal Frame Count: %d", static_cast<int32_t>(frameCount));
    WriteLog("\tAverage FPS: %d", static_cast<int32_t>(averageFps));
    // The statistics are the run's last lines: the folder's log is free again.
    ReleaseLogFile();

    // Each object goes before the one it was created from.
    DeleteBox(leftWall);
    DeleteBox(nearWall);
    DeleteBox(floor);
    DeleteBox(rightWall);
    DeleteBox(farWall);
    ReleaseOnce(device);
    ReleaseOnce(d3d);
}

void DestroyApplication() {
    if (g_app == nullptr) return;
    delete g_app;
    g_app = nullptr;
}
