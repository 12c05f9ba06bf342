// SPDX-License-Identifier: MIT
// The walk as the window surface shows it: BM_RoomWalk's frames, each painted
// by the surface path's own painter into a surface of the screen's size (SDL's
// stand-in for the shared image), at 1280 × 1024 and 3840 × 2160. Counts what
// each frame sends, in whole rows of the screen, and the rectangles that send
// it: what the X server copies and the floor probe (bench/walk_floor.sh)
// puts; and what it writes, in rows of the picture: what the probe writes
// cold. A hot loop keeps the surface in the caches, as the window's is not;
// /paced draws at 60 frames a second. bench/present.sh measures the program
// itself.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench/room_views.h"
#include "platform/headless/headless.h"
#include "platform/sdl/surface_painter.h"

namespace {

void RoomWalkShown(benchmark::State& state, int width, int height, bool paced) {
    room_bench::Room room(800, 600, true);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!room.Ready() || surface == nullptr) {
        state.SkipWithError("the room or the surface could not be made");
        if (surface != nullptr) SDL_FreeSurface(surface);
        return;
    }
    platform::sdl::SurfacePainter painter;
    double pixels = 0, parts = 0, written = 0;
    platform::headless::SetPresentHook([&](const platform::FrameImage& frame) {
        painter.Paint(surface, frame);
        painter.Shown();
        for (const SDL_Rect& part : painter.Parts()) pixels += static_cast<double>(part.w) * part.h;
        parts += static_cast<double>(painter.Parts().size());
        written += static_cast<double>(painter.Written());
    });
    room.WalkFrame();  // the first frame fills the bars and sends everything
    pixels = parts = written = 0;
    const double cpuMs = room_bench::WalkFrames(state, room, paced);
    platform::headless::SetPresentHook(nullptr);
    const double frames = static_cast<double>(state.iterations());
    const SDL_Rect picture = platform::sdl::Letterbox(width, height, 800, 600);
    // The floor probe's units: rows of the screen sent, rows of the picture written.
    state.counters["rows/frame"] = frames > 0 ? pixels / width / frames : 0;
    state.counters["written/frame"] = frames > 0 ? written / picture.w / frames : 0;
    state.counters["parts/frame"] = frames > 0 ? parts / frames : 0;
    state.counters["MB/frame"] = frames > 0 ? pixels * 4 / frames * 1e-6 : 0;
    state.counters["ms/frame"] = frames > 0 ? cpuMs / frames : 0;
    SDL_FreeSurface(surface);
}

const bool kRegistered = [] {
    for (const auto& [width, height] : {std::pair{1280, 1024}, std::pair{3840, 2160}}) {
        const std::string name =
            "BM_RoomWalkShown/" + std::to_string(width) + "x" + std::to_string(height);
        benchmark::RegisterBenchmark(name.c_str(), RoomWalkShown, width, height, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/paced").c_str(), RoomWalkShown, width, height, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(360);
    }
    return true;
}();

}  // namespace
