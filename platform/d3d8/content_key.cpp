// SPDX-License-Identifier: MIT
#include "platform/d3d8/content_key.h"

#include <atomic>

namespace d3d8 {

// Counts up from 1 atomically, so that threads calling together get different keys.
uint64_t NewContentKey() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace d3d8
