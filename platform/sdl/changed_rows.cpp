// SPDX-License-Identifier: MIT
#include "platform/sdl/changed_rows.h"

namespace platform::sdl {

// Walks the rows once, growing one band until the gap to the next changed row costs too much. At
// width 800 and 2048 pixels, a gap of two rows (1600) is joined and one of three (2400) starts a
// new band.
std::vector<SDL_Rect> RowBands(const std::vector<uint8_t>& changed, int width, int requestPixels) {
    std::vector<SDL_Rect> bands;
    int top = 0, bottom = 0;  // the band being built: rows [top, bottom)
    const int count = static_cast<int>(changed.size());
    for (int y = 0; y < count; ++y) {
        if (changed[y] == 0) continue;
        if (bottom > top &&
            static_cast<long long>(y - bottom) * width <= static_cast<long long>(requestPixels)) {
            bottom = y + 1;
            continue;
        }
        if (bottom > top) bands.push_back({0, top, width, bottom - top});
        top = y;
        bottom = y + 1;
    }
    if (bottom > top) bands.push_back({0, top, width, bottom - top});
    return bands;
}

}  // namespace platform::sdl
