// SPDX-License-Identifier: MIT
// The headless backend: no window, no pacing. Tests and the replay tool set
// it up through platform/testing/simulated_platform.h and watch here what
// the program presents.
#pragma once

#include <functional>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/testing/simulated_platform.h"

namespace platform::headless {

// Takes the screen and the display modes of the simulated platform.
void Configure(const SimulatedPlatform& platform);
void Reset();  // the default platform, no hooks, no frames seen

// Called with every presented frame, after it has been counted.
void SetPresentHook(std::function<void(const FrameImage&)> hook);
// Called whenever the program's message queue runs empty, with the number of
// frames presented so far; a key script posts its messages from here.
void SetIdleHook(std::function<void(unsigned framesPresented)> hook);

// The window that the Win32 layer mirrors here: the last one created and not
// yet destroyed (null if none), and whether it has been shown. A key script
// posts its messages to it.
HWND MirroredWindow();
bool MirroredWindowShown();

unsigned FramesPresented();
// A copy of the last presented frame's pixels (pitch = width × bytes per pixel).
const std::vector<unsigned char>& LastFramePixels();
FrameImage LastFrame();

}  // namespace platform::headless
