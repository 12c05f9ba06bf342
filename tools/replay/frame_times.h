// SPDX-License-Identifier: MIT
// What --timedemo reports: the frames, the seconds they took, the average
// frames a second and the spread of the frame times.
#pragma once

#include <string>
#include <vector>

namespace replay {

struct FrameTimes {
    size_t frames = 0;
    double seconds = 0;
    double median = 0, percentile99 = 0, worst = 0;  // milliseconds
};

// From each frame's time in milliseconds; percentiles by nearest rank.
FrameTimes SummariseFrameTimes(std::vector<double> milliseconds);

// "3600 frames in 2.514 s: 1432.0 frames a second; frame time median 0.68 ms,
// 99th percentile 0.95 ms, worst 2.41 ms"
std::string FrameTimesLine(const FrameTimes& times);

}  // namespace replay
