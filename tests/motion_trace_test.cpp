// SPDX-License-Identifier: MIT
// The motion trace: its exact header and row text, and floats that read back
// to the very same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "support/recording_d3d.h"
#include "tools/replay/motion_trace.h"

using test_support::CallLog;
using test_support::RecordingDevice;

namespace {

// Everything written to a temporary file, read back whole.
std::string Contents(FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

struct Rig {
    CallLog log;
    RecordingDevice device{&log};
    Application app;
    FILE* file = std::tmpfile();
    Rig() { app.device = &device; }
    ~Rig() {
        app.device = nullptr;  // the device lives on the stack
        if (file != nullptr) std::fclose(file);
    }
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

TEST(MotionTrace, HeaderAndFirstUpFrameHaveExactText) {
    Rig rig;
    ASSERT_NE(rig.file, nullptr);
    WriteMotionTraceHeader(rig.file);
    rig.app.keyUp = true;
    rig.app.UpdateCamera();
    WriteMotionTraceRow(rig.file, 1, rig.app);
    EXPECT_EQ(
        Contents(rig.file),
        "frame,keyUp,keyDown,keyLeft,keyRight,thrust,speed,bobStep,stepCount,stepPhase,moving,"
        "turnThrust,turnRate,v00,v01,v02,v03,v10,v11,v12,v13,v20,v21,v22,v23,v30,v31,v32,v33\n"
        "1,1,0,0,0,-0.0399999991,-0.0500000007,-0.25,1,0,0,0,0,"
        "1,0,0,0,0,1,0,0,0,0,1,0,0,-0.25,-0.0500000007,1\n");
}

// Over a run that turns, walks, glides and brakes, every row holds the
// frame's keys and state, and every float reads back bit for bit.
TEST(MotionTrace, EveryRowReadsBackToTheState) {
    Rig rig;
    ASSERT_NE(rig.file, nullptr);
    Application& app = rig.app;
    std::vector<std::vector<float>> floats;   // per frame: the 5 motion floats, then view
    std::vector<std::vector<long>> integers;  // per frame: frame, keys, counters
    for (unsigned frame = 1; frame <= 120; ++frame) {
        app.keyUp = frame <= 40;
        app.keyDown = frame > 90 && frame <= 100;
        app.keyLeft = frame > 20 && frame <= 60;
        app.keyRight = frame > 50 && frame <= 70;
        app.UpdateCamera();
        WriteMotionTraceRow(rig.file, frame, app);
        std::vector<float> f = {app.thrust, app.speed, app.bobStep, app.turnThrust, app.turnRate};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) f.push_back(app.view.m[row][column]);
        floats.push_back(f);
        integers.push_back({static_cast<long>(frame), app.keyUp, app.keyDown, app.keyLeft,
                            app.keyRight, app.stepCount, app.stepPhase, app.moving});
    }

    const std::string text = Contents(rig.file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::vector<std::string> lines = Split(text, '\n');
    ASSERT_EQ(lines.size(), floats.size());

    // Column positions of the header: integers and floats.
    const int integerColumns[] = {0, 1, 2, 3, 4, 8, 9, 10};
    const int floatColumns[] = {5, 6, 7, 11, 12};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + lines[i]);
        const std::vector<std::string> cells = Split(lines[i], ',');
        ASSERT_EQ(cells.size(), 29u);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(std::strtol(cells[integerColumns[k]].c_str(), nullptr, 10), integers[i][k]);
        for (int k = 0; k < 21; ++k) {
            const std::string& cell = cells[k < 5 ? floatColumns[k] : 13 + (k - 5)];
            char* end = nullptr;
            const float value = std::strtof(cell.c_str(), &end);
            EXPECT_EQ(*end, '\0') << cell;
            EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(floats[i][k]))
                << cell;
        }
    }
}

}  // namespace
