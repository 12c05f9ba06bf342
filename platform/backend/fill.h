// SPDX-License-Identifier: MIT
// Memory filled with one value repeated: the rows a clear wrote, in the
// device's surfaces and in the headless backend's copy of a frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Fills `bytes` bytes with a 32-bit word repeated in memory order (a 32-bit
// pixel, or a 16-bit one twice); dest needs no alignment, and the last word
// may be cut short.
void FillWords(void* dest, size_t bytes, uint32_t word);

}  // namespace platform
