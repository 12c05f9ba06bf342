// SPDX-License-Identifier: MIT
// One whole frame of the room on the software device, from Clear to Present,
// from five fixed viewpoints at 800 × 600 and at 1600 × 1200: the program's
// own five boxes with its 256 × 256 textures, drawn by its own RenderFrame.
// Each of those frames is drawn in full, though it repeats the last one (the
// device would keep its picture); BM_RoomWalk walks in a circle, every frame
// a new picture, with the device as the program has it. TARVISK_SPAN_LANES=8
// (or 4) measures the narrower spans that processors without AVX-512 (or
// without AVX2) draw with.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/room_views.h"
#include "platform/backend/frame_convert.h"
#include "platform/d3d8/span.h"
#include "platform/headless/headless.h"

namespace {

using room_bench::Room;
using room_bench::View;

void RoomFrame(benchmark::State& state, const View& view, UINT width, UINT height) {
    Room room(width, height);
    if (!room.Ready()) {
        state.SkipWithError("the room could not be started (device or textures)");
        return;
    }
    const D3DXMATRIX viewMatrix = room_bench::ViewMatrix(view);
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

void RoomWalk(benchmark::State& state, UINT width, UINT height, bool paced) {
    Room room(width, height, true);
    if (!room.Ready()) {
        state.SkipWithError("the room could not be started (device or textures)");
        return;
    }
    const double cpuMs = room_bench::WalkFrames(state, room, paced);
    state.counters["ms/frame"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["Mpix"] = benchmark::Counter(double(state.iterations()) * width * height * 1e-6,
                                                benchmark::Counter::kIsRate);
}

void LimitLanesFromEnvironment() {
    int lanes = d3d8::SpanLanesAvailable();
    if (const char* asked = std::getenv("TARVISK_SPAN_LANES")) {
        const std::string value = asked;
        if (value == "4" || value == "8" || value == "16") {
            lanes = std::min(lanes, std::stoi(value));
            d3d8::LimitSpanLanes(lanes);
        } else {
            std::fprintf(stderr, "TARVISK_SPAN_LANES is 4, 8 or 16: \"%s\" ignored\n", asked);
        }
    }
    benchmark::AddCustomContext("span_lanes", std::to_string(lanes));
}

const bool kRegistered = [] {
    LimitLanesFromEnvironment();
    for (const View& view : room_bench::kViews) {
        benchmark::RegisterBenchmark((std::string("BM_RoomFrame/") + view.name).c_str(), RoomFrame,
                                     view, 800u, 600u)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("BM_RoomFrame/") + view.name + "/1600x1200").c_str(), RoomFrame, view,
            1600u, 1200u)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_RoomWalk", RoomWalk, 800u, 600u, false)
        ->Unit(benchmark::kMillisecond);
    // The same walk at 60 frames a second, as the window draws it.
    benchmark::RegisterBenchmark("BM_RoomWalk/paced", RoomWalk, 800u, 600u, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(360);
    return true;
}();

}  // namespace
