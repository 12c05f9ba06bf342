// SPDX-License-Identifier: MIT
// The window-surface path's scaler: the 800 × 600 frame into the letterbox
// of common screens, with AVX2 (where the processor has it) and without.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/scale.h"

namespace {

void BM_Scale(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool wide = state.range(2) != 0;
    if (wide && !platform::sdl::Scaler::CanScaleWide()) {
        state.SkipWithError("no AVX2 here");
        return;
    }
    std::vector<uint32_t> source(800 * 600);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i * 2654435761u);
    std::vector<uint32_t> target(static_cast<size_t>(width) * height);
    platform::sdl::Scaler scaler(wide);
    for (auto _ : state) {
        scaler.Scale(source.data(), 800 * 4, 800, 600, target.data(), width * 4, width, height);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // Megapixels written per second (a rate counter is printed per second).
    state.counters["Mpix"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * width * height * 1e-6,
                           benchmark::Counter::kIsRate);
}
// The pictures of 1280 × 1024, 1920 × 1080 and 3840 × 2160 screens.
BENCHMARK(BM_Scale)
    ->ArgNames({"width", "height", "avx2"})
    ->ArgsProduct({{1280}, {960}, {0, 1}})
    ->ArgsProduct({{1440}, {1080}, {0, 1}})
    ->ArgsProduct({{2880}, {2160}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
