// SPDX-License-Identifier: MIT
// The room as both frame benchmarks draw it: five fixed viewpoints, and the
// program's own start-up (its five boxes and the textures from assets/), so
// that the software device and any other renderer draw the same frame.
#pragma once

#include <d3dx8.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <thread>

#include "app/application.h"
#include "platform/d3d8/device.h"
#include "platform/testing/simulated_platform.h"
#include "scene/textured_box.h"

namespace room_bench {

struct View {
    const char* name;
    float m[16];
};

inline const View kViews[] = {
    {"start", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"left90", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    {"corner",
     {0.936329186f, 0.00410930766f, 0.351099372f, 0, 0, 0.999931455f, -0.0117033124f, 0,
      -0.351123452f, 0.0109581528f, 0.936264992f, 0, 11.7041168f, -3.69837666f, -315.98941f, 1}},
    {"farwall", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -375, 1}},
    {"down", {1, 0, 0, 0, 0, 0.5f, -0.866025388f, 0, 0, 0.866025388f, 0.5f, 0, 0, 0, 0, 1}},
};

inline D3DXMATRIX ViewMatrix(const View& v) {
    const float* m = v.m;
    return D3DXMATRIX(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                      m[12], m[13], m[14], m[15]);
}

// The program's own room and frame: start-up, the five boxes with the
// textures from assets/, and RenderFrame, with the view held fixed.
class Room {
public:
    // `keep`: whether the device keeps the picture of a frame that repeats
    // the last one, as in the program. Off, every frame is drawn in full.
    Room(UINT width, UINT height, bool keep = false) {
        platform::ResetSimulatedPlatform();
        // The textures are found by relative name, as the program finds them.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(TARVISK_ASSETS_DIR);
        // The device needs a window handle, not a window behind it.
        const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000));
        ready_ = app_.Initialise(window, static_cast<int>(width), static_cast<int>(height)) &&
                 app_.floor != nullptr && app_.floor->texture != nullptr &&
                 app_.farWall != nullptr && app_.farWall->texture != nullptr;
        std::filesystem::current_path(previous);
        if (auto* device = dynamic_cast<d3d8::Device*>(app_.GetDevice()))
            device->KeepUnchangedPictures(keep);
    }
    bool Ready() const { return ready_; }

    void Frame(const D3DXMATRIX& view) {
        // With no key held the camera's step leaves this view as it is.
        app_.view = view;
        app_.RenderFrame();
    }

    // Up and Left held: a circle, a new view each frame.
    void WalkFrame() {
        app_.keyUp = app_.keyLeft = true;
        app_.RenderFrame();
    }

    // The boxes in the order RenderFrame draws them (each may be null).
    std::array<TexturedBox*, 5> Boxes() const {
        return {app_.leftWall, app_.nearWall, app_.floor, app_.rightWall, app_.farWall};
    }
    IDirect3DDevice8* Device() const { return app_.device; }

private:
    Application app_;
    bool ready_ = false;
};

// Processor time of this thread, in milliseconds.
inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec * 1e-6;
}

// One walking frame for each iteration of the benchmark's `state`; paced,
// each followed by a sleep until the next tick of 1/60 s, as the program
// sleeps at Present. Meanwhile other work takes the caches, so a frame costs
// more than in a hot loop. Returns the thread's processor time over the
// frames alone, in milliseconds.
template <typename State>
double WalkFrames(State& state, Room& room, bool paced) {
    const auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto next = std::chrono::steady_clock::now();
    double cpuMs = 0;
    for (auto _ : state) {
        const double before = ThreadCpuMs();
        room.WalkFrame();
        cpuMs += ThreadCpuMs() - before;
        if (!paced) continue;
        next += period;
        next = std::max(next, std::chrono::steady_clock::now());
        std::this_thread::sleep_until(next);
    }
    return cpuMs;
}

}  // namespace room_bench
