// SPDX-License-Identifier: MIT
// Content keys: a resource takes a new key whenever its contents may change,
// and no two contents ever share one, so equal keys mean equal contents.
#pragma once

#include <cstdint>

namespace d3d8 {

// A key that no content has had before; never 0, which stands for none.
uint64_t NewContentKey();

}  // namespace d3d8
