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
      turnRate(0.0f),
      clearFlags(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) {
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
    // A run whose main loop never took its start time (start-up failed)
    // shows that start time, 0, and no duration: not the clock's reading.
    const bool neverStarted = startTimeMs == 0 && frameCount == 0;
    // Unsigned arithmetic: a clock that wrapped during the run still gives
    // the elapsed time.
    const uint32_t elapsedMs = neverStarted ? 0 : endTimeMs - startTimeMs;
    const uint32_t durationS = elapsedMs / 1000u;
    // The average over the milliseconds, not the whole seconds, and in 64
    // bits so that no frame count overflows; a run of 0 ms shows 0.
    const uint64_t averageFps = elapsedMs == 0 ? 0 : uint64_t{frameCount} * 1000u / elapsedMs;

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
