// SPDX-License-Identifier: MIT
// The application object: its initial state, the statistics block that its
// teardown writes, and the order in which it gives up what it owns.
#include <gtest/gtest.h>

#include <cstring>

#include "app/application.h"
#include "scene/textured_box.h"
#include "support/recording_d3d.h"
#include "support/scratch_dir.h"

using test_support::CallLog;
using test_support::FakeClock;
using test_support::RecordingDevice;
using test_support::RecordingDirect3D;
using test_support::ScratchDir;

TEST(Application, StartsWithEverythingCleared) {
    Application app;
    EXPECT_FALSE(app.keyUp || app.keyDown || app.keyLeft || app.keyRight);
    EXPECT_FALSE(app.logEnabled);
    EXPECT_EQ(app.d3d, nullptr);
    EXPECT_EQ(app.device, nullptr);
    EXPECT_EQ(app.clearFlags, static_cast<DWORD>(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
    EXPECT_EQ(app.GetDevice(), nullptr);
    EXPECT_EQ(app.frameCount, 0u);
    EXPECT_EQ(app.startTimeMs, 0u);
    EXPECT_EQ(app.endTimeMs, 0u);
    for (TexturedBox* box : {app.leftWall, app.nearWall, app.floor, app.rightWall, app.farWall})
        EXPECT_EQ(box, nullptr);
    EXPECT_EQ(app.thrust, 0.0f);
    EXPECT_EQ(app.speed, 0.0f);
    EXPECT_EQ(app.bobStep, 0.0f);
    EXPECT_EQ(app.stepCount, 0);
    EXPECT_EQ(app.stepPhase, 0);
    EXPECT_EQ(app.moving, 0);
    EXPECT_EQ(app.turnThrust, 0.0f);
    EXPECT_EQ(app.turnRate, 0.0f);

    // The identity, bit for bit (no negative zeros).
    const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(std::memcmp(&app.view, &identity, sizeof identity), 0);
}

struct StatisticsCase {
    const char* name;
    uint32_t start;
    uint32_t end;
    uint32_t frames;
    const char* expected;
};

void PrintTo(const StatisticsCase& c, std::ostream* out) { *out << c.name; }

class Statistics : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(Statistics, BlockHasExactBytes) {
    const StatisticsCase& c = GetParam();
    ScratchDir dir;
    FakeClock clock(c.end);
    auto* app = new Application;
    app->OpenLog();
    app->startTimeMs = c.start;
    app->frameCount = c.frames;
    delete app;
    EXPECT_EQ(dir.Read("log.txt"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Statistics,
    ::testing::Values(
        StatisticsCase{"OneMinute", 5000000, 5060000, 3600,
                       "Statistics:\r\n\tStart Time (ms): 5000000\r\n\tEnd Time (ms): 5060000\r\n"
                       "\tDuration (s): 60\r\n\tTotal Frame Count: 3600\r\n\tAverage FPS: 60\r\n"},
        StatisticsCase{"WholeSecondsOnly", 1000, 60999, 3000,
                       "Statistics:\r\n\tStart Time (ms): 1000\r\n\tEnd Time (ms): 60999\r\n"
                       "\tDuration (s): 59\r\n\tTotal Frame Count: 3000\r\n\tAverage FPS: 50\r\n"},
        // The average counts the milliseconds, not the whole seconds: not 64.
        StatisticsCase{"AverageOverTheMilliseconds", 10000, 12756, 129,
                       "Statistics:\r\n\tStart Time (ms): 10000\r\n\tEnd Time (ms): 12756\r\n"
                       "\tDuration (s): 2\r\n\tTotal Frame Count: 129\r\n\tAverage FPS: 46\r\n"},
        // Under two seconds: not the frame count itself.
        StatisticsCase{"JustUnderTwoSeconds", 500, 2490, 119,
                       "Statistics:\r\n\tStart Time (ms): 500\r\n\tEnd Time (ms): 2490\r\n"
                       "\tDuration (s): 1\r\n\tTotal Frame Count: 119\r\n\tAverage FPS: 59\r\n"},
        // The clock passed 2^32 - 1 during the run: 4294962296 to 4704 is 9704 ms.
        StatisticsCase{"ClockWrapped", 4294962296u, 4704, 600,
                       "Statistics:\r\n\tStart Time (ms): -5000\r\n\tEnd Time (ms): 4704\r\n"
                       "\tDuration (s): 9\r\n\tTotal Frame Count: 600\r\n\tAverage FPS: 61\r\n"},
        // Start-up failed: the main loop never took its start time, so there
        // is no duration (not the clock's reading in seconds) and no rate.
        StatisticsCase{"FailedStart", 0, 12345, 0,
                       "Statistics:\r\n\tStart Time (ms): 0\r\n\tEnd Time (ms): 12345\r\n"
                       "\tDuration (s): 0\r\n\tTotal Frame Count: 0\r\n\tAverage FPS: 0\r\n"},
        // A loop started at clock reading 0 that rendered frames did start.
        StatisticsCase{"StartedAtClockZero", 0, 2000, 120,
                       "Statistics:\r\n\tStart Time (ms): 0\r\n\tEnd Time (ms): 2000\r\n"
                       "\tDuration (s): 2\r\n\tTotal Frame Count: 120\r\n\tAverage FPS: 60\r\n"},
        StatisticsCase{"UnderOneSecond", 700, 1699, 59,
                       "Statistics:\r\n\tStart Time (ms): 700\r\n\tEnd Time (ms): 1699\r\n"
                       "\tDuration (s): 0\r\n\tTotal Frame Count: 59\r\n\tAverage FPS: 59\r\n"},
        // No millisecond passed: no rate to give.
        StatisticsCase{"NoTimeAtAll", 800, 800, 1,
                       "Statistics:\r\n\tStart Time (ms): 800\r\n\tEnd Time (ms): 800\r\n"
                       "\tDuration (s): 0\r\n\tTotal Frame Count: 1\r\n\tAverage FPS: 0\r\n"},
        // Frames × 1000 beyond 32 bits: 5 000 000 frames in 100 s.
        StatisticsCase{"ManyFrames", 1000, 101000, 5000000,
                       "Statistics:\r\n\tStart Time (ms): 1000\r\n\tEnd Time (ms): 101000\r\n"
                       "\tDuration (s): 100\r\n\tTotal Frame Count: 5000000\r\n"
                       "\tAverage FPS: 50000\r\n"},
        // Readings of 2^31 ms and more print negative; the duration is unsigned.
        StatisticsCase{"ReadingsPastTwoToThe31", 2147483648u, 2147543648u, 1200,
                       "Statistics:\r\n\tStart Time (ms): -2147483648\r\n"
                       "\tEnd Time (ms): -2147423648\r\n\tDuration (s): 60\r\n"
                       "\tTotal Frame Count: 1200\r\n\tAverage FPS: 20\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Teardown gives up what the application holds in the reverse order of
// creation, each object once, and skips what it never got.
TEST(Application, TeardownReleasesBoxesThenDeviceThenDirect3DOnce) {
    const struct {
        const char* name;
        bool device;
        int boxes;
        std::vector<std::string> calls;
    } cases[] = {
        {"only Direct3D", false, 0, {"Direct3D::Release"}},
        {"Direct3D and device", true, 0, {"Device::Release", "Direct3D::Release"}},
        {"two boxes",
         true,
         2,
         {"VertexBuffer::Release", "VertexBuffer::Release", "Device::Release",
          "Direct3D::Release"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        CallLog log;
        RecordingDirect3D d3d(&log);
        RecordingDevice device(&log);
        {
            Application app;
            app.d3d = &d3d;
            if (c.device) app.device = &device;
            if (c.boxes > 0) app.leftWall = new TexturedBox(&device);
            if (c.boxes > 1) app.farWall = new TexturedBox(&device);
            log.calls.clear();
        }
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(d3d.references, 0u);
        EXPECT_EQ(device.references, c.device ? 0u : 1u);
        for (const auto* buffer : device.buffers) EXPECT_EQ(buffer->references, 0u);
    }
}

TEST(Application, DestroyApplicationDeletesOnceAndClears) {
    ScratchDir dir;
    CallLog log;
    RecordingDirect3D d3d(&log);
    g_app = new Application;
    g_app->d3d = &d3d;
    DestroyApplication();
    EXPECT_EQ(g_app, nullptr);
    DestroyApplication();  // already null: nothing happens
    EXPECT_EQ(log.calls, std::vector<std::string>{"Direct3D::Release"});
}
