// SPDX-License-Identifier: MIT
// The emulated vertical retrace: one tick every 1/60 s on absolute
// deadlines, so that waiting late now and then does not make the rate drift;
// a presenter that has fallen more than a whole frame behind starts a new
// schedule instead of rushing frames to catch up. And the statistics of the
// intervals between presents, to show that it holds.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

class RetracePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit RetracePacer(Clock::duration period = std::chrono::nanoseconds(1'000'000'000 / 60))
        : period_(period) {}

    // The moment at which the frame presented now should be shown: the first
    // frame at once, every later one at the next tick.
    Clock::time_point NextDeadline(Clock::time_point now);
    void Restart() { started_ = false; }

private:
    Clock::duration period_;
    Clock::time_point deadline_{};
    bool started_ = false;
};

class PresentStatistics {
public:
    void Record(RetracePacer::Clock::time_point presentedAt);
    uint64_t Intervals() const { return count_; }
    double MeanMs() const { return count_ == 0 ? 0.0 : totalMs_ / static_cast<double>(count_); }
    double MinMs() const { return minMs_; }
    double MaxMs() const { return maxMs_; }
    // One line, no line end: the time from `start` to the first present and
    // the intervals; "no frame presented" when there was none.
    std::string Summary(RetracePacer::Clock::time_point start) const;
    // Whether the summary is wanted on stderr at the end: TARVISK_PRESENT_STATS=1.
    static bool Wanted();

private:
    RetracePacer::Clock::time_point first_{}, last_{};
    bool any_ = false;
    uint64_t count_ = 0;
    double totalMs_ = 0.0, minMs_ = 0.0, maxMs_ = 0.0;
};

// Set while the program loads, before main or WinMain: the start for "time
// to the first frame" in the presentation statistics.
inline const RetracePacer::Clock::time_point kProgramStart = RetracePacer::Clock::now();

inline RetracePacer::Clock::time_point RetracePacer::NextDeadline(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        deadline_ = now;
        return deadline_;
    }
    deadline_ += period_;
    if (now - deadline_ > period_) deadline_ = now;  // more than a frame late: a new schedule
    return deadline_;
}

inline void PresentStatistics::Record(RetracePacer::Clock::time_point presentedAt) {
    if (!any_) {
        first_ = presentedAt;
    } else {
        const double ms = std::chrono::duration<double, std::milli>(presentedAt - last_).count();
        if (count_ == 0 || ms < minMs_) minMs_ = ms;
        if (count_ == 0 || ms > maxMs_) maxMs_ = ms;
        totalMs_ += ms;
        ++count_;
    }
    any_ = true;
    last_ = presentedAt;
}

inline bool PresentStatistics::Wanted() {
    const char* wanted = std::getenv("TARVISK_PRESENT_STATS");
    return wanted != nullptr && std::strcmp(wanted, "1") == 0;
}

inline std::string PresentStatistics::Summary(RetracePacer::Clock::time_point start) const {
    if (!any_) return "no frame presented";
    char line[224];
    std::snprintf(line, sizeof line,
                  "first frame presented %.1f ms after start; %llu present intervals: mean %.3f "
                  "ms (%.2f Hz), min %.3f ms, max %.3f ms",
                  std::chrono::duration<double, std::milli>(first_ - start).count(),
                  static_cast<unsigned long long>(count_), MeanMs(),
                  MeanMs() > 0.0 ? 1000.0 / MeanMs() : 0.0, minMs_, maxMs_);
    return line;
}

}  // namespace platform
