// SPDX-License-Identifier: MIT
// The walk as the window surface shows it: BM_RoomWalk's frames, each painted
// by the surface path's own painter into a surface of the screen's size (SDL's
// stand-in for the shared image), at 1280 × 1024 and 3840 × 2160. Counts the
// bytes each frame sends (in rows of the picture) and the rectangles that
// send them; the bytes are what the X server copies and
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
    double pixels = 0, parts = 0;
    platform::headless::SetPresentHook([&](const platform::FrameImage& frame) {
        painter.Paint(surface, frame);
        painter.Shown();
        for (const SDL_Rect& part : painter.Parts()) pixels += static_cast<double>(part.w) * part.h;
        parts += static_cast<double>(painter.Parts().size());
    });
    room.WalkFrame();  // the first frame fills the bars and sends everything
    pixels = parts = 0;
    for (auto _ : state) room.WalkFrame();
    platform::headless::SetPresentHook(nullptr);
    const double frames = static_cast<double>(state.iterations());
    const SDL_Rect picture = platform::sdl::Letterbox(width, height, 800, 600);
    // Rows: the pixels sent, in whole rows of the picture (the floor probe's unit).
    state.counters["rows/frame"] = frames > 0 ? pixels / picture.w / frames : 0;
    state.counters["parts/frame"] = frames > 0 ? parts / frames : 0;
    state.counters["MB/frame"] = frames > 0 ? pixels * 4 / frames * 1e-6 : 0;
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
