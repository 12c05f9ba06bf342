// SPDX-License-Identifier: MIT
// What the replay tool tells its caller when the run is over: the one line
// naming what it wrote, or why the program's start-up failed; and for the log,
// what the program itself said of it this run, never what is found on disk.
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
    std::string log;        // the log's path, as given
    bool logHeld = false;   // the run took the log and emptied it
    bool logWhole = false;  // ... and every line reached it
    std::string logWhy;     // why not, as the program said it ("is a symbolic link")
};

// "tarvisk-replay: 120 frames; wrote 2 pictures in out/, the trace t.csv and the log run/log.txt"
// "tarvisk-replay: 5 frames; wrote nothing; no log: run/log.txt is a symbolic link"
std::string WrittenLine(const Written& written);

// What stands after a start-up failure's reason: "run/log.txt", or what
// became of the log ("no log: run/log.txt is a symbolic link").
std::string LogNote(const Written& written);

// The reason a failed start-up gave in the lines the program logged ("Unable
// to create device."); empty when start-up went through or names no reason.
std::string StartUpFailure(const std::string& logged);

}  // namespace replay
