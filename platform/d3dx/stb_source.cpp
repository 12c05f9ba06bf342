// SPDX-License-Identifier: MIT
// The stb_image and stb_image_write implementations, compiled from Debian's
// headers, with stb_image's allocations bounded by StbBlockLimit.
#include <cstdlib>

#include "platform/d3dx/stb_block_limit.h"

namespace {

thread_local size_t g_largestBlock = 0;  // 0: no limit

bool Allowed(size_t bytes) { return g_largestBlock == 0 || bytes <= g_largestBlock; }

void* LimitedMalloc(size_t bytes) { return Allowed(bytes) ? std::malloc(bytes) : nullptr; }

// A refused growth leaves the old block to stb, which frees it.
void* LimitedRealloc(void* block, size_t bytes) {
    return Allowed(bytes) ? std::realloc(block, bytes) : nullptr;
}

}  // namespace

namespace d3dx {

StbBlockLimit::StbBlockLimit(size_t largestBlock) : previous_(g_largestBlock) {
    g_largestBlock = largestBlock;
}
StbBlockLimit::~StbBlockLimit() { g_largestBlock = previous_; }

}  // namespace d3dx

// Only the readers of the kinds the texture loader takes. A TGA has no
// signature, so stb_image is asked whether it can read any file that might
// be one, and each reader compiled in would see it: its readers of GIF, PSD,
// PIC, PNM and HDR, which nothing here needs, stay out.
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_MALLOC(bytes) LimitedMalloc(bytes)
#define STBI_REALLOC(block, bytes) LimitedRealloc(block, bytes)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
