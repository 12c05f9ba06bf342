// The walking model of the first-person camera: one step per rendered frame.
// Every value is a 32-bit float and every operation rounds to one, so the
// motion is the same frame for frame on every build (no time step).
#include <bit>
#include <cmath>
#include <cstdint>

#include "app/application.h"

namespace {

// Each constant is the float nearest to its decimal value.
constexpr float kThrust = 0.05f;              // 0x3D4CCCCD
constexpr float kTurnThrust = 0.002f;         // 0x3B03126F
constexpr float kBobStep = 0.25f;             // 0x3E800000
constexpr int32_t kStepsPerPhase = 10;        // a count above this ends a phase
constexpr float kThrustThreshold = 0.02f;     // 0x3CA3D70A
constexpr float kFriction = 0.01f;            // 0x3C23D70A
constexpr float kSpeedLimit = 1.5f;           // 0x3FC00000
constexpr float kTurnFriction = 0.0005f;      // 0x3A03126F
constexpr float kTurnLimit = 0.02f;           // 0x3CA3D70A
constexpr float kFieldOfView = 0.785398163f;  // pi/4, 0x3F490FDB
constexpr float kAspect = 1.0f;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 500.0f;

static_assert(std::bit_cast<uint32_t>(kFieldOfView) == 0x3F490FDBu);

}  // namespace

void Application::UpdateCamera() {
    // Movement keys: with both held, Down's thrust stands and both count.
    if (keyUp) {
        thrust = -kThrust;
        stepCount += 1;
        moving = 1;
    }
    if (keyDown) {
        thrust = kThrust;
        stepCount += 1;
        moving = 1;
    }

    // Turn keys: with both held, Right's stands.
    if (keyLeft) turnThrust = kTurnThrust;
    if (keyRight) turnThrust = -kTurnThrust;

    speed = speed + thrust;

    // Head-bob: the phase's parity gives the direction; chosen before the
    // phase can change this frame.
    if (moving == 1) {
        bobStep = stepPhase % 2 == 0 ? -kBobStep : kBobStep;
        moving = 0;
    } else {
        bobStep = 0.0f;
    }
    if (stepCount > kStepsPerPhase) {
        stepPhase += 1;
        stepCount = 0;
    }

    turnRate = turnRate + turnThrust;

    // Speed friction: a weak thrust (or one against the motion) is cleared
    // and friction slows the camera, never past a stop; a strong one decays.
    if (speed > 0.0f) {
        if (thrust < kThrustThreshold) {
            thrust = 0.0f;
            speed = speed - kFriction;
            if (speed < 0.0f) speed = 0.0f;
        } else {
            thrust = thrust - kFriction;
        }
    } else if (speed < 0.0f) {
        if (thrust > -kThrustThreshold) {
            thrust = 0.0f;
            speed = speed + kFriction;
            if (speed > 0.0f) speed = 0.0f;
        } else {
            thrust = thrust + kFriction;
        }
    }

    if (speed > kSpeedLimit) speed = kSpeedLimit;
    if (speed < -kSpeedLimit) speed = -kSpeedLimit;

    // Turn friction: the rate fades towards 0 and a leftover thrust too weak
    // to outlast the friction is cleared.
    if (turnRate > 0.0f) {
        turnRate = turnRate - kTurnFriction;
        if (turnRate < 0.0f) turnRate = 0.0f;
        if (turnThrust > 0.0f) turnThrust = turnThrust - kTurnFriction;
        if (turnThrust < kTurnFriction) turnThrust = 0.0f;
    } else if (turnRate < 0.0f) {
        turnRate = turnRate + kTurnFriction;
        if (turnRate > 0.0f) turnRate = 0.0f;
        if (turnThrust < 0.0f) turnThrust = turnThrust + kTurnFriction;
        if (turnThrust > -kTurnFriction) turnThrust = 0.0f;
    }

    if (turnRate > kTurnLimit) turnRate = kTurnLimit;
    if (turnRate < -kTurnLimit) turnRate = -kTurnLimit;

    // Moving damps the turn, again on every frame (the scaled rate is kept);
    // standing still leaves it whole.
    if (speed != 0.0f) {
        const float factor = std::fabs(speed) / kSpeedLimit;
        turnRate = turnRate * factor;
    }

    // Both factors on the right: the camera yaws about its own vertical
    // axis, then steps along its new heading and bobs.
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, turnRate);
    D3DXMatrixMultiply(&view, &view, &turn);
    D3DXMATRIX step;
    D3DXMatrixTranslation(&step, 0.0f, bobStep, speed);
    D3DXMatrixMultiply(&view, &view, &step);
    device->SetTransform(D3DTS_VIEW, &view);

    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, kFieldOfView, kAspect, kNearPlane, kFarPlane);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}
