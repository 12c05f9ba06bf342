// SPDX-License-Identifier: MIT
// A bound on stb_image's allocations: while one of these lives, no block
// that stb_image asks for on this thread may be larger than the limit; a
// larger one fails, and with it the decode.
#pragma once

#include <cstddef>

namespace d3dx {

class StbBlockLimit {
public:
    explicit StbBlockLimit(size_t largestBlock);
    ~StbBlockLimit();
    StbBlockLimit(const StbBlockLimit&) = delete;
    StbBlockLimit& operator=(const StbBlockLimit&) = delete;

private:
    size_t previous_;
};

}  // namespace d3dx
