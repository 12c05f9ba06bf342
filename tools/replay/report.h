// SPDX-License-Identifier: MIT
// What the replay tool tells its caller when the run is over: the one line
// naming what it wrote, or why the program's start-up failed.
#pragma once

#include <filesystem>
#include <string>

namespace replay {

struct Written {
    unsigned frames = 0;    // presented
    unsigned pictures = 0;  // PNG files written
    std::string outDir;     // as given on the command line ("." for the start folder)
    std::string trace;      // empty: none
    std::string video;      // empty: none
    std::string log;        // empty: the program wrote none
};

// "tarvisk-replay: 120 frames; wrote 2 pictures in out/, the trace t.csv and the log run/log.txt"
std::string WrittenLine(const Written& written);

// The reason a failed start-up gave in the program's log ("Unable to create
// device."); empty when start-up went through or the log names no reason.
// Reads the log's beginning only.
std::string StartUpFailure(const std::filesystem::path& log);

}  // namespace replay
