// SPDX-License-Identifier: MIT
// The line on stderr that shows how far a long run has come: frame, total,
// elapsed and remaining time, rewritten in place a few times a second. Only
// where stderr is a terminal; nothing at all otherwise.
#pragma once

#include <chrono>
#include <string>

namespace replay {

class Progress {
public:
    Progress(unsigned total, bool shown);
    ~Progress() { Done(); }
    void Frame(unsigned frame);  // frames done so far
    void Done();                 // clears the line

    // "frame 1200/3600, 0:02 elapsed, 0:04 left"
    static std::string Line(unsigned frame, unsigned total, double elapsedSeconds);

private:
    using Clock = std::chrono::steady_clock;
    unsigned total_;
    bool shown_;
    bool drawn_ = false;
    size_t width_ = 0;
    Clock::time_point start_, next_;
};

// Whether stderr is a terminal.
bool StderrIsTerminal();

}  // namespace replay
