// SPDX-License-Identifier: MIT
// The camera's walking model, driven frame by frame on a real Application
// with a recording device: key scripts and the exact floats they must give.
// Expected values come from the same single-precision operations (or from
// bit patterns), never from decimal literals that round differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "support/recording_d3d.h"

using test_support::CallLog;
using test_support::RecordingDevice;

namespace {

float Bits(uint32_t bits) { return std::bit_cast<float>(bits); }

enum Key : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

// Keys held on frames first to last, both included.
struct Hold {
    unsigned keys;
    unsigned first;
    unsigned last;
};

struct State {
    float thrust, speed, bobStep;
    int32_t stepCount, stepPhase, moving;
    float turnThrust, turnRate;
    D3DXMATRIX view;
};

// An Application whose device records every transform handed to it.
struct Rig {
    CallLog log;
    RecordingDevice device{&log};
    Application app;

    Rig() { app.device = &device; }
    // The device lives on the stack: the teardown must not release it.
    ~Rig() { app.device = nullptr; }

    // Runs frames 1 to frames; history[i] is the state after frame i + 1.
    std::vector<State> Run(const std::vector<Hold>& holds, unsigned frames) {
        std::vector<State> history;
        for (unsigned frame = 1; frame <= frames; ++frame) {
            unsigned keys = 0;
            for (const Hold& hold : holds)
                if (frame >= hold.first && frame <= hold.last) keys |= hold.keys;
            app.keyUp = keys & kUp;
            app.keyDown = keys & kDown;
            app.keyLeft = keys & kLeft;
            app.keyRight = keys & kRight;
            app.UpdateCamera();
            history.push_back({app.thrust, app.speed, app.bobStep, app.stepCount, app.stepPhase,
                               app.moving, app.turnThrust, app.turnRate, app.view});
        }
        return history;
    }
};

enum class Field { Thrust, Speed, BobStep, StepCount, StepPhase, Moving, TurnThrust, TurnRate };

const char* Name(Field field) {
    switch (field) {
        case Field::Thrust: return "thrust";
        case Field::Speed: return "speed";
        case Field::BobStep: return "bobStep";
        case Field::StepCount: return "stepCount";
        case Field::StepPhase: return "stepPhase";
        case Field::Moving: return "moving";
        case Field::TurnThrust: return "turnThrust";
        case Field::TurnRate: return "turnRate";
    }
    return "?";
}

float Read(const State& state, Field field) {
    switch (field) {
        case Field::Thrust: return state.thrust;
        case Field::Speed: return state.speed;
        case Field::BobStep: return state.bobStep;
        case Field::StepCount: return static_cast<float>(state.stepCount);
        case Field::StepPhase: return static_cast<float>(state.stepPhase);
        case Field::Moving: return static_cast<float>(state.moving);
        case Field::TurnThrust: return state.turnThrust;
        case Field::TurnRate: return state.turnRate;
    }
    return NAN;
}

// A field's value after a frame: bit for bit, or within tolerance when one
// is given (for values only known approximately).
struct Expect {
    unsigned frame;
    Field field;
    float value;
    float tolerance = 0.0f;
};

using Expects = std::vector<Expect>;

struct Case {
    std::string name;
    std::vector<Hold> holds;
    Expects expects;
    // Claims about the run as a whole (a peak, a first frame, a sign).
    std::function<void(const std::vector<State>&)> also;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Constants as the camera uses them.
constexpr float kThrust = 0.05f, kFriction = 0.01f, kTurnThrust = 0.002f, kTurnFriction = 0.0005f;

Case UpFromRest() {
    Case c{"UpFromRest", {{kUp, 1, 31}}, {}, {}};
    // The first frame: the thrust is set, moves the camera, then decays.
    c.expects = {{1, Field::Thrust, -kThrust + kFriction},
                 {1, Field::Speed, -kThrust},
                 {1, Field::BobStep, -0.25f},
                 {1, Field::StepCount, 1},
                 {1, Field::StepPhase, 0},
                 {1, Field::Moving, 0},
                 {1, Field::TurnThrust, 0.0f},
                 {1, Field::TurnRate, 0.0f}};
    float speed = 0.0f;
    for (unsigned frame = 1; frame <= 30; ++frame) {
        speed = speed - kThrust;
        c.expects.push_back({frame, Field::Speed, speed});
    }
    // Thirty roundings leave the speed short of the limit: -1.4999996.
    c.expects.push_back({30, Field::Speed, Bits(0xBFBFFFFDu)});
    c.expects.push_back({31, Field::Speed, -1.5f});
    return c;
}

Case ReleaseAtFullSpeed() {
    Case c{"ReleaseAtFullSpeed", {{kUp, 1, 40}}, {}, {}};
    // One key: a bob phase lasts 11 frames.
    c.expects = {{11, Field::BobStep, -0.25f}, {11, Field::StepCount, 0},
                 {11, Field::StepPhase, 1},    {12, Field::BobStep, 0.25f},
                 {40, Field::BobStep, 0.25f},  {40, Field::StepCount, 7},
                 {41, Field::BobStep, 0.0f},   {41, Field::StepCount, 7},
                 {195, Field::BobStep, 0.0f},  {195, Field::StepPhase, 3}};
    // The last thrust keeps pushing, 0.01 weaker each frame, then is cleared.
    float thrust = -kThrust + kFriction;
    for (unsigned frame = 41; frame <= 43; ++frame) {
        thrust = thrust + kFriction;
        c.expects.push_back({frame, Field::Thrust, thrust});
    }
    c.expects.push_back({44, Field::Thrust, 0.0f});
    for (unsigned frame = 31; frame <= 44; ++frame)
        c.expects.push_back({frame, Field::Speed, -1.5f});
    float speed = -1.5f;
    for (unsigned frame = 45; frame <= 194; ++frame) {
        speed = speed + kFriction;
        c.expects.push_back({frame, Field::Speed, speed});
    }
    c.expects.push_back({195, Field::Speed, 0.0f});
    c.expects.push_back({196, Field::Speed, 0.0f});
    c.also = [](const std::vector<State>& run) {
        EXPECT_NE(run[194 - 1].speed, 0.0f) << "the glide stopped early";
    };
    return c;
}

Case DownFiveFramesThenRelease() {
    Case c{"DownFiveFramesThenRelease", {{kDown, 1, 5}}, {}, {}};
    float speed = 0.0f;
    for (unsigned frame = 1; frame <= 5; ++frame) {
        speed = speed + kThrust;
        c.expects.push_back({frame, Field::Speed, speed});
    }
    const float t5 = kThrust - kFriction;
    const float t6 = t5 - kFriction;
    const float t7 = t6 - kFriction;  // exactly 0.02f: not below the threshold
    const float s6 = speed + t5, s7 = s6 + t6, s8 = s7 + t7;
    const float s9 = (s8 + (t7 - kFriction)) - kFriction;
    const float s10 = s9 - kFriction, s11 = s10 - kFriction;
    c.expects.insert(c.expects.end(),
                     {{5, Field::Thrust, t5},
                      {6, Field::Thrust, t6},
                      {7, Field::Thrust, 0.02f},
                      {8, Field::Thrust, 0.02f - kFriction},
                      {9, Field::Thrust, 0.0f},
                      {6, Field::Speed, s6},
                      {7, Field::Speed, s7},
                      {8, Field::Speed, s8},
                      {9, Field::Speed, s9},
                      {9, Field::Speed, s8},  // the cleared thrust's push meets friction
                      {10, Field::Speed, s10},
                      {11, Field::Speed, s11},
                      {11, Field::Speed, std::nextafter(0.32f, 1.0f)}});
    return c;
}

Case UpAndDownTogether() {
    Case c{"UpAndDownTogether", {{kUp | kDown, 1, 12}}, {}, {}};
    float speed = 0.0f;
    for (unsigned frame = 1; frame <= 3; ++frame) {
        speed = speed + kThrust;  // Down wins: backward
        c.expects.push_back({frame, Field::Speed, speed});
    }
    c.expects.push_back({1, Field::Thrust, kThrust - kFriction});
    for (unsigned frame = 1; frame <= 5; ++frame)
        c.expects.push_back({frame, Field::StepCount, static_cast<float>(2 * frame)});
    c.expects.push_back({6, Field::StepCount, 0});
    c.expects.push_back({6, Field::StepPhase, 1});
    for (unsigned frame = 1; frame <= 12; ++frame)
        c.expects.push_back({frame, Field::BobStep, frame <= 6 ? -0.25f : 0.25f});
    c.expects.push_back({13, Field::BobStep, 0.0f});
    return c;
}

Case LeftAndRightTogether() {
    Case c{"LeftAndRightTogether", {{kLeft | kRight, 1, 3}}, {}, {}};
    // Right wins; the thrust reads after the frame's friction.
    const float rate1 = -kTurnThrust + kTurnFriction;
    const float rate2 = (rate1 - kTurnThrust) + kTurnFriction;
    c.expects = {{1, Field::TurnThrust, -kTurnThrust + kTurnFriction},
                 {1, Field::TurnRate, rate1},
                 {2, Field::TurnRate, rate2},
                 {3, Field::TurnThrust, -kTurnThrust + kTurnFriction}};
    c.also = [](const std::vector<State>& run) {
        // The camera's viewing direction in the world is the view's third
        // column: turning right swings it towards +x.
        for (const State& state : run) EXPECT_GT(state.view(0, 2), 0.0f);
    };
    return c;
}

Case BrakeAtFullForwardSpeed() {
    Case c{"BrakeAtFullForwardSpeed", {{kUp, 1, 40}, {kDown, 41, 70}}, {}, {}};
    // 0.05 of thrust plus 0.01 of friction per frame; the sign changes in
    // the thrust step, so the speed is never snapped to 0 on the way.
    float speed = -1.5f;
    for (unsigned frame = 41; frame <= 65; ++frame) {
        speed = (speed + kThrust) + kFriction;
        c.expects.push_back({frame, Field::Speed, speed});
        c.expects.push_back({frame, Field::Thrust, 0.0f});
    }
    c.expects.push_back({65, Field::Speed, -0.0000004f, 0.00000005f});
    // Then backward: the thrust now runs with the motion and only decays.
    const float s66 = speed + kThrust;
    c.expects.push_back({66, Field::Speed, s66});
    c.expects.push_back({66, Field::Thrust, kThrust - kFriction});
    c.expects.push_back({67, Field::Speed, s66 + kThrust});
    return c;
}

Case LeftAtRest() {
    Case c{"LeftAtRest", {{kLeft, 1, 20}}, {}, {}};
    float rate = 0.0f;
    for (unsigned frame = 1; frame <= 13; ++frame) {
        rate = (rate + kTurnThrust) - kTurnFriction;
        c.expects.push_back({frame, Field::TurnRate, rate});
    }
    for (unsigned frame = 14; frame <= 22; ++frame)
        c.expects.push_back({frame, Field::TurnRate, 0.02f});
    for (unsigned frame = 1; frame <= 20; ++frame)
        c.expects.push_back({frame, Field::TurnThrust, kTurnThrust - kTurnFriction});
    // The leftover thrust printed as 0.001 is 1 ulp below 0.001f, so below
    // the cut-off after one more decay: cleared on frame 22.
    c.expects.push_back({21, Field::TurnThrust, Bits(0x3A83126Eu)});
    c.expects.push_back({22, Field::TurnThrust, 0.0f});
    rate = 0.02f;
    for (unsigned frame = 23; frame <= 62; ++frame) {
        rate = rate - kTurnFriction;
        c.expects.push_back({frame, Field::TurnRate, rate});
    }
    c.expects.push_back({63, Field::TurnRate, 0.0f});
    c.expects.push_back({64, Field::TurnRate, 0.0f});
    c.expects.push_back({64, Field::Speed, 0.0f});
    c.also = [](const std::vector<State>& run) {
        EXPECT_NE(run[62 - 1].turnRate, 0.0f);
        // Turning in place: the camera stays at the origin.
        EXPECT_EQ(run[20 - 1].view(3, 0), 0.0f);
        EXPECT_EQ(run[20 - 1].view(3, 2), 0.0f);
    };
    return c;
}

Case UpAndLeftTogether() {
    Case c{"UpAndLeftTogether", {{kUp | kLeft, 1, 40}}, {}, {}};
    // 0.0015 x (0.05 / 1.5), the quotient rounded first: 1 ulp above 0.00005f.
    const float rate1 = (kTurnThrust - kTurnFriction) * (kThrust / 1.5f);
    c.expects = {{1, Field::TurnRate, rate1},
                 {1, Field::TurnRate, std::nextafter(0.00005f, 1.0f)},
                 {37, Field::TurnRate, 0.02f}};
    // The scaled rate is kept, so the factor applies again on every frame.
    float speed = 0.0f, rate = 0.0f;
    for (unsigned frame = 1; frame <= 36; ++frame) {
        speed = frame <= 30 ? speed - kThrust : -1.5f;
        rate = (rate + kTurnThrust) - kTurnFriction;
        rate = rate * (std::fabs(speed) / 1.5f);
        c.expects.push_back({frame, Field::TurnRate, rate});
    }
    c.also = [](const std::vector<State>& run) {
        for (unsigned frame = 1; frame <= 36; ++frame)
            EXPECT_LT(run[frame - 1].turnRate, 0.02f) << "frame " << frame;
    };
    return c;
}

Case RightAgainstALeftTurn() {
    // While the rate is still positive, a negative thrust is cleared by the
    // friction step at once, so it does not act on the next frame.
    Case c{"RightAgainstALeftTurn", {{kLeft, 1, 10}, {kRight, 11, 11}}, {}, {}};
    float rate = 0.0f;
    for (unsigned frame = 1; frame <= 10; ++frame) rate = (rate + kTurnThrust) - kTurnFriction;
    rate = (rate - kTurnThrust) - kTurnFriction;
    c.expects = {{11, Field::TurnRate, rate},
                 {11, Field::TurnThrust, 0.0f},
                 {12, Field::TurnRate, rate - kTurnFriction}};
    return c;
}

Case LeftWhileBackingUp() {
    // The damping factor is never negative: Left still turns left.
    Case c{"LeftWhileBackingUp", {{kDown | kLeft, 1, 1}}, {}, {}};
    c.expects = {{1, Field::TurnRate, (kTurnThrust - kTurnFriction) * (kThrust / 1.5f)}};
    return c;
}

Case LeftDuringGlide() {
    Case c{"LeftDuringGlide", {{kUp, 1, 40}, {kLeft, 41, 400}}, {}, {}};
    c.expects = {{56, Field::TurnRate, 0.01605f, 0.000005f},
                 {195, Field::Speed, 0.0f},
                 {208, Field::TurnRate, 0.02f}};
    c.also = [](const std::vector<State>& run) {
        auto peak = std::max_element(
            run.begin() + 40, run.begin() + 194,
            [](const State& a, const State& b) { return a.turnRate < b.turnRate; });
        EXPECT_EQ(peak - run.begin() + 1, 56) << "frame of the peak yaw rate during the glide";
        EXPECT_NE(run[194 - 1].speed, 0.0f);
        EXPECT_LT(run[207 - 1].turnRate, 0.02f);
        // Once standing, the rate builds up undamped.
        EXPECT_NEAR(run[196 - 1].turnRate - run[195 - 1].turnRate, 0.0015f, 0.000001f);
    };
    return c;
}

std::vector<Case> Cases() {
    return {UpFromRest(),         ReleaseAtFullSpeed(),   DownFiveFramesThenRelease(),
            UpAndDownTogether(),  LeftAndRightTogether(), BrakeAtFullForwardSpeed(),
            LeftAtRest(),         UpAndLeftTogether(),    RightAgainstALeftTurn(),
            LeftWhileBackingUp(), LeftDuringGlide()};
}

class CameraMotion : public ::testing::TestWithParam<Case> {};

TEST_P(CameraMotion, GivesTheExactFloats) {
    const Case& c = GetParam();
    unsigned frames = 0;
    for (const Expect& e : c.expects) frames = std::max(frames, e.frame);
    Rig rig;
    const std::vector<State> run = rig.Run(c.holds, frames);
    for (const Expect& e : c.expects) {
        const float actual = Read(run[e.frame - 1], e.field);
        if (e.tolerance > 0.0f) {
            EXPECT_NEAR(actual, e.value, e.tolerance)
                << Name(e.field) << " after frame " << e.frame;
        } else {
            EXPECT_EQ(std::bit_cast<uint32_t>(actual), std::bit_cast<uint32_t>(e.value))
                << Name(e.field) << " after frame " << e.frame << ": " << std::hexfloat << actual
                << " instead of " << e.value;
        }
    }
    if (c.also) c.also(run);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CameraMotion, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

// The eye height lives only in the view: rotations about y leave its y row
// and column alone, so it is exact. With one movement key at a time it stays
// within the band from the start to 2.75 above it, and freezes on release.
TEST(Camera, HeadBobStaysInBandWithOneMovementKey) {
    Rig rig;
    const std::vector<State> run = rig.Run(
        {{kUp, 1, 30}, {kDown, 41, 75}, {kLeft, 50, 60}, {kUp, 90, 130}, {kRight, 95, 100}}, 140);
    float previous = 0.0f;
    for (unsigned frame = 1; frame <= run.size(); ++frame) {
        const State& state = run[frame - 1];
        const float eye = -state.view(3, 1);
        const float expected = state.stepPhase % 2 == 0
                                   ? 0.25f * static_cast<float>(state.stepCount)
                                   : 2.75f - 0.25f * static_cast<float>(state.stepCount);
        EXPECT_EQ(eye, expected) << "frame " << frame;
        EXPECT_GE(eye, 0.0f) << "frame " << frame;
        EXPECT_LE(eye, 2.75f) << "frame " << frame;
        if (state.bobStep == 0.0f) {
            EXPECT_EQ(eye, previous) << "frame " << frame;
        }
        previous = eye;
    }
}

// Where the camera stands and looks, read from a view: a point p maps to
// p × R + t, so the eye is at -t × Rᵀ and looks along R's third column.
struct Pose {
    double x, y, z;
    double headingX, headingZ;
};

Pose PoseOf(const D3DXMATRIX& v) {
    const double tx = v(3, 0), ty = v(3, 1), tz = v(3, 2);
    const auto eye = [&](int axis) {
        return -(tx * v(axis, 0) + ty * v(axis, 1) + tz * v(axis, 2));
    };
    return {eye(0), eye(1), eye(2), v(0, 2), v(2, 2)};
}

// Each frame the camera first yaws about its own vertical axis by the
// frame's (scaled) rate, positive to the left, then moves -speed along its
// new heading and -bobStep upwards; its vertical axis stays the world's.
// Turning about the world's origin, or stepping along the old heading,
// misses them by far more than the rounding they allow.
TEST(Camera, EachFrameYawsAboutTheEyeThenStepsAlongTheNewHeading) {
    Rig rig;
    const std::vector<State> run =
        rig.Run({{kUp, 1, 40}, {kLeft, 10, 60}, {kDown, 70, 90}, {kRight, 80, 120}}, 130);
    Pose before{0, 0, 0, 0, 1};  // the identity view: at the origin, looking along +z
    double turned = 0;
    for (unsigned frame = 1; frame <= run.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const State& state = run[frame - 1];
        EXPECT_EQ(state.view(1, 1), 1.0f);
        EXPECT_EQ(state.view(0, 1), 0.0f);
        EXPECT_EQ(state.view(2, 1), 0.0f);
        const Pose after = PoseOf(state.view);
        const double yaw =
            std::atan2(before.headingZ * after.headingX - before.headingX * after.headingZ,
                       before.headingX * after.headingX + before.headingZ * after.headingZ);
        EXPECT_NEAR(yaw, -state.turnRate, 1e-6);
        EXPECT_NEAR(after.x - before.x, -state.speed * after.headingX, 1e-3);
        EXPECT_NEAR(after.y - before.y, -state.bobStep, 1e-3);
        EXPECT_NEAR(after.z - before.z, -state.speed * after.headingZ, 1e-3);
        turned += std::fabs(state.turnRate);
        before = after;
    }
    EXPECT_GT(turned, 0.5);  // the script turns far enough for a wrong order to show
}

TEST(Camera, HandsViewThenProjectionToTheDeviceEachFrame) {
    Rig rig;
    rig.Run({{kUp, 1, 2}}, 2);

    // Every call UpdateCamera makes, in order: the view, then the projection.
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"SetTransform(2)", "SetTransform(3)",
                                                       "SetTransform(2)", "SetTransform(3)"}));
    ASSERT_EQ(rig.device.transforms.size(), 4u);

    // After the first Up frame the view is the translation (0, -0.25, -0.05):
    // 0.05 forward and 0.25 up, bit for bit.
    const D3DXMATRIX firstView(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.25f, -kThrust, 1);
    EXPECT_EQ(std::memcmp(&rig.device.transforms[0], &firstView, sizeof firstView), 0);
    EXPECT_EQ(std::memcmp(&rig.device.transforms[2], &rig.app.view, sizeof rig.app.view), 0);

    // pi/4 vertically, aspect 1 (not 800/600), near 1, far 500; built afresh
    // each frame, the same both times.
    D3DXMATRIX expected;
    D3DXMatrixPerspectiveFovLH(&expected, Bits(0x3F490FDBu), 1.0f, 1.0f, 500.0f);
    EXPECT_EQ(std::memcmp(&rig.device.transforms[1], &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&rig.device.transforms[3], &expected, sizeof expected), 0);
    const D3DMATRIX& projection = rig.device.transforms[1];
    EXPECT_EQ(projection._11, projection._22);
    EXPECT_NEAR(projection._22, 2.41421356f, 0.000001f);  // 1 / tan(pi/8)
    EXPECT_EQ(projection._33, 500.0f / 499.0f);
    EXPECT_EQ(projection._34, 1.0f);
    EXPECT_EQ(projection._43, -(500.0f / 499.0f));
    EXPECT_EQ(projection._44, 0.0f);
}

}  // namespace
