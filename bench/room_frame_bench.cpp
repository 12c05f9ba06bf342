// One whole frame of the room on the software device, from Clear to Present,
// from five fixed viewpoints at 800 × 600 and at 1600 × 1200: the program's
// own five boxes with its 256 × 256 textures, drawn by its own RenderFrame.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/backend/frame_convert.h"
#include "platform/headless/headless.h"
#include "platform/testing/simulated_platform.h"
#include "scene/textured_box.h"

namespace {

struct View {
    const char* name;
    float m[16];
};

const View kViews[] = {
    {"start", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"left90", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    {"corner",
     {0.936329186f, 0.00410930766f, 0.351099372f, 0, 0, 0.999931455f, -0.0117033124f, 0,
      -0.351123452f, 0.0109581528f, 0.936264992f, 0, 11.7041168f, -3.69837666f, -315.98941f, 1}},
    {"farwall", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -375, 1}},
    {"down", {1, 0, 0, 0, 0, 0.5f, -0.866025388f, 0, 0, 0.866025388f, 0.5f, 0, 0, 0, 0, 1}},
};

// The program's own room and frame: start-up, the five boxes with the
// textures from assets/, and RenderFrame, with the view held fixed.
class Room {
public:
    Room(UINT width, UINT height) {
        platform::ResetSimulatedPlatform();
        // The textures are found by relative name, as the program finds them.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(TARVISK_ASSETS_DIR);
        // The device needs a window handle, not a window behind it.
        const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000));
        ready = app.Initialise(window, static_cast<int>(width), static_cast<int>(height)) &&
                app.floor != nullptr && app.floor->texture != nullptr && app.farWall != nullptr &&
                app.farWall->texture != nullptr;
        std::filesystem::current_path(previous);
    }
    bool Ready() const { return ready; }

    void Frame(const D3DXMATRIX& view) {
        // With no key held the camera's step leaves this view as it is.
        app.view = view;
        app.RenderFrame();
    }

private:
    Application app;
    bool ready = false;
};

void RoomFrame(benchmark::State& state, const View& view, UINT width, UINT height) {
    Room room(width, height);
    if (!room.Ready()) {
        state.SkipWithError("the room could not be started (device or textures)");
        return;
    }
    D3DXMATRIX viewMatrix(view.m[0], view.m[1], view.m[2], view.m[3], view.m[4], view.m[5],
                          view.m[6], view.m[7], view.m[8], view.m[9], view.m[10], view.m[11],
                          view.m[12], view.m[13], view.m[14], view.m[15]);
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    for (auto _ : state) room.Frame(viewMatrix);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    const double cpuMs =
        (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) * 1e-6;

    // How much of the frame the room covers (the rest stays black).
    const std::vector<uint32_t> pixels = platform::ToXrgb8888(platform::headless::LastFrame());
    size_t covered = 0;
    for (uint32_t p : pixels) covered += p != 0;
    const double framePixels = double(width) * height;
    // Processor time of this thread per frame, like the CPU column.
    state.counters["ms/frame"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    // Megapixels, shown per second of wall time.
    state.counters["Mpix"] = benchmark::Counter(double(state.iterations()) * framePixels * 1e-6,
                                                benchmark::Counter::kIsRate);
    state.counters["covered%"] = 100.0 * double(covered) / framePixels;
}

const bool kRegistered = [] {
    for (const View& view : kViews) {
        benchmark::RegisterBenchmark((std::string("BM_RoomFrame/") + view.name).c_str(), RoomFrame,
                                     view, 800u, 600u)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("BM_RoomFrame/") + view.name + "/1600x1200").c_str(), RoomFrame, view,
            1600u, 1200u)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
