// SPDX-License-Identifier: MIT
// The walk as the window surface shows it: BM_RoomWalk's frames, each painted
// by the surface path's own painter into a surface of the screen's size (SDL's
// stand-in for the shared image), at 1280 × 1024 and 3840 × 2160. Counts the
// rows and bytes each frame sends, which are what the X server copies and
// what the floor probe (bench/walk_floor.sh) puts and writes. A hot loop: the
// surface stays in the caches, as the window's does not; bench/present.sh
// measures the program itself.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench/room_views.h"
#include "platform/headless/headless.h"
#include "platform/sdl/surface_painter.h"

namespace {

void RoomWalkShown(benchmark::State& state, int width, int height) {
    room_bench::Room room(800, 600, true);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!room.Ready() || surface == nullptr) {
        state.SkipWithError("the room or the surface could not be made");
        if (surface != nullptr) SDL_FreeSurface(surface);
        return;
    }
    platform::sdl::SurfacePainter painter;
    double rows = 0;
    platform::headless::SetPresentHook([&](const platform::FrameImage& frame) {
        const SDL_Rect shown = painter.Paint(surface, frame);
        painter.Shown();
        rows += shown.h;
    });
    room.WalkFrame();  // the first frame fills the bars and sends everything
    rows = 0;
    for (auto _ : state) room.WalkFrame();
    platform::headless::SetPresentHook(nullptr);
    const double frames = static_cast<double>(state.iterations());
    const SDL_Rect picture = platform::sdl::Letterbox(width, height, 800, 600);
    state.counters["rows/frame"] = frames > 0 ? rows / frames : 0;
    state.counters["MB/frame"] = frames > 0 ? rows * picture.w * 4 / frames * 1e-6 : 0;
    SDL_FreeSurface(surface);
}

const bool kRegistered = [] {
    for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{3840, 2160}}) {
        const std::string name =
            "BM_RoomWalkShown/" + std::to_string(width) + "x" + std::to_string(height);
        benchmark::RegisterBenchmark(name.c_str(), RoomWalkShown, width, height)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
