#include "game/player/robot_walk_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "kits/locomotion/walking_character.h"

namespace ss::game {

namespace {
std::string CheckContent(const RobotWalkInput& w) {
    if (!(w.turnRate > 0.0f)) return "turnRate must be above 0";
    if (!(w.deadZone >= 0.0f && w.deadZone < 1.0f)) return "deadZone must be from 0 to below 1";
    return "";
}
}  // namespace

void RobotWalkInput::Reflect(ss::TypeBuilder<RobotWalkInput>& t) {
    t.Field("walker", &RobotWalkInput::walker)
        .Required()
        .Field("turnRate", &RobotWalkInput::turnRate)
        .Field("deadZone", &RobotWalkInput::deadZone)
        .State("move", &RobotWalkInput::move)
        .State("turned", &RobotWalkInput::turned)
        .ContentCheck(&CheckContent);
}

float RobotWalkInput::Shaped(float axis, float deadZone) {
    const float size = std::abs(axis);
    if (!(size > deadZone)) return 0.0f;
    const float stretched = std::min((size - deadZone) / (1.0f - deadZone), 1.0f);
    return axis < 0.0f ? -stretched : stretched;
}

void RobotWalkInput::FixedUpdate() {
    const float h = Shaped(engine().input().GetAxis("Horizontal"), deadZone);
    const float v = Shaped(engine().input().GetAxis("Vertical"), deadZone);
    ss::WalkingCharacter* c = walker.get();
    if (!c) return;
    turned = h * turnRate * time().deltaTime;
    c->Turn(turned);
    glm::vec3 ahead = c->transform().forward();
    ahead.y = 0.0f;
    const float len = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    // A heading straight up or down has no ground direction: stand still.
    move = len > 1e-6f ? ahead * (v / len) : glm::vec3(0.0f);
    c->Walk(move, false);
}

}  // namespace ss::game
