#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/autopilot/aiming.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/pilot_controls.h"
#include "game/level/game_manager.h"
#include "kits/vehicle/vehicle_controller.h"

namespace ss::game {

using namespace pilot;

namespace {
// Out of the car within this of the target, or after a drive this long.
constexpr float kLeaveCarWithin = 80.0f;
constexpr double kLongestDrive = 25.0;
// Moved less than this in this long, whatever the pedals: stuck. The car
// then goes the other way for a while; stuck this many times, it is left.
constexpr float kStuckMoved = 1.5f;
constexpr double kCarStuckFor = 1.5;
constexpr double kUnstickFor = 1.5;
constexpr int kMostStucks = 3;
// Steering held while the way is this far off.
constexpr float kSteerWithin = 6.0f;
// A car turns only while it rolls. A way this far behind is turned toward
// by backing up with the wheels the other way (the brake slows a car going
// forward first), until the way is within `kForwardWithin` ahead.
constexpr float kBackUpBeyond = 120.0f;
constexpr float kForwardWithin = 75.0f;
// Fast into a sharp turn: off the gas, still steering, to take it.
constexpr float kSharpTurn = 45.0f;
constexpr float kSharpTurnSpeed = 14.0f;  // m/s
}  // namespace

void Autopilot::Drive(Engine& engine, Scene& scene, GameObject& car, std::vector<PilotTouch>& out) {
    const double now = engine.time().time;
    const glm::vec3 at = car.transform().position();
    glm::vec3 forward = car.transform().forward();
    forward.y = 0.0f;
    const VehicleController* vehicle = car.GetComponent<VehicleController>();
    const float speed = vehicle ? vehicle->speed() : 0.0f;
    GameManager* gm = GameManager::instance;
    const Foe* foe = Choose(scene, car, gm ? gm->playerHealth : 0.0f, Reach::Car);
    // Stuck: barely moved for a while, counted whether the gas is held or
    // not (a car steered standing still goes nowhere either).
    if (stuckSince_ < 0.0 || glm::distance(at, lastCarPosition_) > kStuckMoved) {
        lastCarPosition_ = at;
        stuckSince_ = now;
    } else if (now - stuckSince_ > kCarStuckFor) {
        ++carStucks_;
        lastCarPosition_ = at;
        stuckSince_ = now;
        // Out the way it came in: back when it was going forward, and the
        // other way round.
        unstickUntil_ = now + kUnstickFor;
        unstickBackward_ = !brakeHeld_;
    }
    const float distance =
        foe ? glm::length(glm::vec3(foe->position.x - at.x, 0.0f, foe->position.z - at.z)) : 0.0f;
    if (!foe || distance < kLeaveCarWithin || carStucks_ >= kMostStucks ||
        now - drivingSince_ > kLongestDrive) {
        // Out on foot again: the robot fights what it came for, and walks
        // for a while before it takes the car again.
        StopDriving(out);
        PressIfShown(engine, scene, kToRobot, out);
        carRestUntil_ = now + kCarRest;
        return;
    }
    glm::vec3 way = Toward(scene, at, foe->position, now) - at;
    way.y = 0.0f;
    const float error = TurnTo(forward, way);
    if (backingUp_ && std::abs(error) < kForwardWithin) backingUp_ = false;
    if (!backingUp_ && std::abs(error) > kBackUpBeyond) backingUp_ = true;
    const bool backward = now < unstickUntil_ ? unstickBackward_ : backingUp_;
    // Backing up, the wheels turned one way swing the nose the other.
    const float steer = backward ? -error : error;
    SetHeld(kSteerRight, steer > kSteerWithin, rightHeld_, out);
    SetHeld(kSteerLeft, steer < -kSteerWithin, leftHeld_, out);
    const bool easeOff = std::abs(error) > kSharpTurn && speed > kSharpTurnSpeed;
    SetHeld(kGas, !backward && !easeOff, gasHeld_, out);
    SetHeld(kBrake, backward, brakeHeld_, out);
}

void Autopilot::StartDriving(double now, glm::vec3 at) {
    drivingSince_ = now;
    lastCarPosition_ = at;
    stuckSince_ = -1.0;
    carStucks_ = 0;
    backingUp_ = false;
    unstickUntil_ = -1.0;
}

void Autopilot::StopDriving(std::vector<PilotTouch>& out) {
    SetHeld(kGas, false, gasHeld_, out);
    SetHeld(kBrake, false, brakeHeld_, out);
    SetHeld(kSteerLeft, false, leftHeld_, out);
    SetHeld(kSteerRight, false, rightHeld_, out);
}

}  // namespace ss::game
