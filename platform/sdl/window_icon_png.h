// SPDX-License-Identifier: MIT
// The bytes of assets/icon/tarvisk-64.png, which CMake writes into a source
// of the build (platform/sdl/window_icon_png.cpp.in).
#pragma once

#include <cstddef>

namespace platform::sdl {

extern const unsigned char kWindowIconPng[];
extern const size_t kWindowIconPngSize;

}  // namespace platform::sdl
