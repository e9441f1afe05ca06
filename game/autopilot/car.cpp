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

namespace ss::game {

using namespace pilot;

namespace {
// Out of the car within this of the target, after a long drive or when
// stuck this long.
constexpr float kLeaveCarWithin = 80.0f;
constexpr double kLongestDrive = 25.0;
constexpr double kCarStuckFor = 2.5;
// Steering: held while the way is this far off; gas while within this.
constexpr float kSteerWithin = 6.0f;
constexpr float kGasWithin = 60.0f;
}  // namespace

void Autopilot::Drive(Engine& engine, Scene& scene, GameObject& car, std::vector<PilotTouch>& out) {
    const double now = engine.time().time;
    const glm::vec3 at = car.transform().position();
    glm::vec3 forward = car.transform().forward();
    forward.y = 0.0f;
    GameManager* gm = GameManager::instance;
    const Foe* foe = Choose(scene, car, gm ? gm->playerHealth : 0.0f);
    // Stuck against something: barely moving for a while with the gas held.
    if (glm::distance(at, lastCarPosition_) > 1.0f || !gasHeld_) {
        lastCarPosition_ = at;
        stuckSince_ = now;
    }
    const bool stuck = now - stuckSince_ > kCarStuckFor;
    const float distance =
        foe ? glm::length(glm::vec3(foe->position.x - at.x, 0.0f, foe->position.z - at.z)) : 0.0f;
    if (!foe || distance < kLeaveCarWithin || stuck || now - drivingSince_ > kLongestDrive) {
        // Out on foot again: the robot fights what it came for.
        StopDriving(out);
        PressIfShown(engine, scene, kToRobot, out);
        return;
    }
    glm::vec3 way = Toward(scene, at, foe->position, now) - at;
    way.y = 0.0f;
    const float error = TurnTo(forward, way);
    SetHeld(kSteerRight, error > kSteerWithin, rightHeld_, out);
    SetHeld(kSteerLeft, error < -kSteerWithin, leftHeld_, out);
    SetHeld(kGas, std::abs(error) < kGasWithin, gasHeld_, out);
}

void Autopilot::StopDriving(std::vector<PilotTouch>& out) {
    SetHeld(kGas, false, gasHeld_, out);
    SetHeld(kSteerLeft, false, leftHeld_, out);
    SetHeld(kSteerRight, false, rightHeld_, out);
}

}  // namespace ss::game
