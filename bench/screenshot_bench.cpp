// SPDX-License-Identifier: MIT
// F12's picture, split where the program splits it: what the frame's own
// thread pays (the copy of the 800 × 600 frame handed to the writer) and what
// the writer's thread pays (unpacking and PNG encoding), on a room view.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/backend/screenshot.h"

namespace {

// A frame with a picture's worth of detail: PNG's filters and deflate get
// as much to do as with the room (noise would be harder, flat colour easier).
std::vector<uint32_t> RoomLikePixels() {
    std::vector<uint32_t> pixels(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels[y * 800 + x] = y < 260 ? 0u
                                          : ((x / 40 + y / 30) % 2 ? 0xB0452Au : 0xE6DCC0u) +
                                                static_cast<uint32_t>((x * 7 + y * 13) % 9);
    return pixels;
}

platform::FrameImage Frame(const std::vector<uint32_t>& pixels) {
    platform::FrameImage frame;
    frame.pixels = pixels.data();
    frame.width = 800;
    frame.height = 600;
    frame.pitch = 800 * 4;
    frame.format = D3DFMT_X8R8G8B8;
    return frame;
}

// The frame's thread: Save's copy and hand-over, the writing left out.
void BM_ScreenshotSaveOnTheFramesThread(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path started = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / "tarvisk-screenshot-bench";
    fs::create_directories(folder);
    fs::current_path(folder);
    const std::vector<uint32_t> pixels = RoomLikePixels();
    // The writer says one line per picture: to nobody here.
    std::fflush(stderr);
    const int kept = dup(2), nothing = open("/dev/null", O_WRONLY);
    if (nothing >= 0) dup2(nothing, 2);
    {
        platform::ScreenshotWriter writer;
        for (auto _ : state) {
            writer.Save(Frame(pixels));
            state.PauseTiming();
            writer.Finish();
            state.ResumeTiming();
        }
    }
    std::fflush(stderr);
    if (kept >= 0) dup2(kept, 2);
    for (const int fd : {kept, nothing})
        if (fd >= 0) close(fd);
    fs::current_path(started);
    fs::remove_all(folder);
}
BENCHMARK(BM_ScreenshotSaveOnTheFramesThread)->Unit(benchmark::kMicrosecond);

// The writer's thread: the picture unpacked and encoded.
void BM_ScreenshotEncode(benchmark::State& state) {
    const std::vector<uint32_t> pixels = RoomLikePixels();
    size_t bytes = 0;
    for (auto _ : state) bytes = platform::EncodePng(Frame(pixels)).size();
    state.counters["PNG bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenshotEncode)->Unit(benchmark::kMillisecond);

}  // namespace
