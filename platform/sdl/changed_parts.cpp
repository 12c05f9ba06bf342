// SPDX-License-Identifier: MIT
#include "platform/sdl/changed_parts.h"

#include <algorithm>

namespace platform::sdl {

std::vector<SDL_Rect> Bands(const std::vector<ColumnSpan>& rows, int requestPixels) {
    std::vector<SDL_Rect> bands;
    // The band being built: rows [top, bottom) over columns [left, right).
    int top = 0, bottom = 0, left = 0, right = 0;
    auto close = [&] {
        if (bottom > top) bands.push_back({left, top, right - left, bottom - top});
    };
    const int count = static_cast<int>(rows.size());
    for (int y = 0; y < count; ++y) {
        const ColumnSpan part = rows[y];
        if (part.Empty()) continue;
        if (bottom > top) {
            const int joinedLeft = std::min(left, part.begin);
            const int joinedRight = std::max(right, part.end);
            // Joined: the band widened down to this row, the unchanged rows
            // between included; apart: the band as it is and the row alone.
            const long long joined =
                static_cast<long long>(joinedRight - joinedLeft) * (y + 1 - top);
            const long long apart =
                static_cast<long long>(right - left) * (bottom - top) + (part.end - part.begin);
            if (joined - apart <= requestPixels) {
                left = joinedLeft;
                right = joinedRight;
                bottom = y + 1;
                continue;
            }
            close();
        }
        top = y;
        bottom = y + 1;
        left = part.begin;
        right = part.end;
    }
    close();
    return bands;
}

}  // namespace platform::sdl
