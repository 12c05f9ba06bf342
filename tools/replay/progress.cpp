// SPDX-License-Identifier: MIT
#include "tools/replay/progress.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace replay {
namespace {

// Keeps one status line on stderr current by overwriting it in place. Frame drops calls that come
// too soon, builds the text with Line and keeps its width, which the next Frame and Done need to
// blank the old text. Done does nothing unless a line is drawn, so the destructor may call it
// again.
std::string MinutesSeconds(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

bool StderrIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

std::string Progress::Line(unsigned frame, unsigned total, double elapsedSeconds) {
    std::string line = "frame " + std::to_string(frame) + "/" + std::to_string(total) + ", " +
                       MinutesSeconds(elapsedSeconds) + " elapsed";
    // No estimate at frame 0, which would divide by zero, nor past total, where the unsigned
    // difference would wrap. At 1200 of 3600 after 2 s it is 2 * 2400 / 1200 = 4 s.
    if (frame != 0 && frame <= total)
        line += ", " + MinutesSeconds(elapsedSeconds * (total - frame) / frame) + " left";
    return line;
}

Progress::Progress(unsigned total, bool shown)
    : total_(total), shown_(shown), start_(Clock::now()), next_(start_) {}

void Progress::Frame(unsigned frame) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    // The last frame is drawn however soon it comes, so that the line ends on the full count.
    if (now < next_ && frame != total_) return;
    next_ = now + std::chrono::milliseconds(250);
    const std::string line =
        Line(frame, total_, std::chrono::duration<double>(now - start_).count());
    // Spaces over what a longer line before left.
    std::fprintf(stderr, "\rtarvisk-replay: %s%*s", line.c_str(),
                 static_cast<int>(width_ > line.size() ? width_ - line.size() : 0), "");
    std::fflush(stderr);
    width_ = line.size();
    drawn_ = true;
}

void Progress::Done() {
    if (!drawn_) return;
    // 16 is the length of "tarvisk-replay: ", which width_ leaves out.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_ + 16), "");
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace replay
