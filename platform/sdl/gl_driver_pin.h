// SPDX-License-Identifier: MIT
// The sanitizer build's leak check on the renderer path. Mesa's GL driver
// (swrast_dri.so, and libGLX_mesa) is unloaded when SDL lets its renderer go,
// before the check at exit: what the driver still held from its own globals
// then looks lost, and is reported with stacks into a module that is gone,
// which no suppression can name. Kept loaded, it is neither.
#pragma once

namespace platform::sdl {

// In sanitizer builds, keeps the GL driver modules loaded now until the
// process ends; elsewhere nothing. Called once a renderer exists.
void KeepGlDriverLoaded();

}  // namespace platform::sdl
