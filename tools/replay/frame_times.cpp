// SPDX-License-Identifier: MIT
#include "tools/replay/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace replay {

FrameTimes SummariseFrameTimes(std::vector<double> milliseconds) {
    FrameTimes times;
    times.frames = milliseconds.size();
    // Leaves every figure at zero; rank and back() below both need at least one element.
    if (milliseconds.empty()) return times;
    for (const double ms : milliseconds) times.seconds += ms / 1000.0;
    // Sorts the function's own copy, taken by value; rank and worst depend on this order.
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto rank = [&](double fraction) {
        // Ranks count from 1, hence the - 1 below: of 10 times the median is the 5th, and the 99th
        // percentile is ceil(9.9) = 10, the worst.
        const size_t at = static_cast<size_t>(std::ceil(fraction * milliseconds.size()));
        return milliseconds[std::clamp<size_t>(at, 1, milliseconds.size()) - 1];
    };
    times.median = rank(0.5);
    times.percentile99 = rank(0.99);
    times.worst = milliseconds.back();
    return times;
}

std::string FrameTimesLine(const FrameTimes& times) {
    char line[256];
    // With no time measured the rate is given as 0 instead of dividing by zero.
    const double fps = times.seconds > 0 ? times.frames / times.seconds : 0;
    std::snprintf(line, sizeof line,
                  "%zu frames in %.3f s: %.1f frames a second; frame time median %.2f ms, "
                  "99th percentile %.2f ms, worst %.2f ms",
                  times.frames, times.seconds, fps, times.median, times.percentile99, times.worst);
    return line;
}

}  // namespace replay
