// SPDX-License-Identifier: MIT
// The emulated retrace: ticks on absolute deadlines, a new schedule after a
// long stall, and the interval statistics.
#include <gtest/gtest.h>

#include "platform/backend/retrace_pacer.h"

namespace {

using namespace std::chrono_literals;
using platform::RetracePacer;
using Clock = RetracePacer::Clock;

TEST(RetracePacer, TicksOnAbsoluteDeadlinesAndResynchronisesAfterAStall) {
    RetracePacer pacer(10ms);
    const Clock::time_point t0 = Clock::now();
    EXPECT_EQ(pacer.NextDeadline(t0), t0);  // the first frame goes at once
    // Early, and a little late: the schedule stays on t0 + k × 10 ms, so
    // lateness is made up and does not accumulate.
    EXPECT_EQ(pacer.NextDeadline(t0 + 1ms), t0 + 10ms);
    EXPECT_EQ(pacer.NextDeadline(t0 + 14ms), t0 + 20ms);
    EXPECT_EQ(pacer.NextDeadline(t0 + 27ms), t0 + 30ms);
    EXPECT_EQ(pacer.NextDeadline(t0 + 45ms), t0 + 40ms);  // late by less than a frame: at once
    EXPECT_EQ(pacer.NextDeadline(t0 + 50ms), t0 + 50ms);
    // A stall of several frames: start afresh instead of rushing to catch up.
    EXPECT_EQ(pacer.NextDeadline(t0 + 200ms), t0 + 200ms);
    EXPECT_EQ(pacer.NextDeadline(t0 + 201ms), t0 + 210ms);

    pacer.Restart();
    EXPECT_EQ(pacer.NextDeadline(t0 + 300ms), t0 + 300ms);
}

TEST(PresentStatistics, MeanMinAndMaxOfTheIntervals) {
    platform::PresentStatistics stats;
    const Clock::time_point t0 = Clock::now();
    for (const auto at : {0ms, 16ms, 34ms, 50ms}) stats.Record(t0 + at);
    EXPECT_EQ(stats.Intervals(), 3u);
    EXPECT_DOUBLE_EQ(stats.MeanMs(), 50.0 / 3.0);
    EXPECT_DOUBLE_EQ(stats.MinMs(), 16.0);
    EXPECT_DOUBLE_EQ(stats.MaxMs(), 18.0);
}

TEST(PresentStatistics, SummaryTimesTheFirstFrameFromTheStartOrSaysThereWasNone) {
    platform::PresentStatistics stats;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(stats.Summary(start), "no frame presented");
    stats.Record(start + 250ms);
    stats.Record(start + 266ms);
    EXPECT_EQ(stats.Summary(start),
              "first frame presented 250.0 ms after start; 1 present intervals: mean 16.000 ms "
              "(62.50 Hz), min 16.000 ms, max 16.000 ms");
}

}  // namespace
