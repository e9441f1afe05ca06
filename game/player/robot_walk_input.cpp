#include "game/player/robot_walk_input.h"

#include <glm/geometric.hpp>

#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "kits/locomotion/walking_character.h"

namespace ss::game {

void RobotWalkInput::Reflect(ss::TypeBuilder<RobotWalkInput>& t) {
    t.Field("walker", &RobotWalkInput::walker)
        .Required()
        .State("viewCamera", &RobotWalkInput::viewCamera)
        .State("viewForward", &RobotWalkInput::viewForward)
        .State("move", &RobotWalkInput::move)
        .State("jump", &RobotWalkInput::jump);
}

void RobotWalkInput::Start() {
    ss::Transform* cam = nullptr;
    engine().ForEachLoadedObject([&](ss::GameObject& g) {
        if (!cam && g.activeInHierarchy() && g.CompareTag("MainCamera")) cam = &g.transform();
    });
    viewCamera = cam;
}

void RobotWalkInput::FixedUpdate() {
    const float h = engine().input().GetAxis("Horizontal");
    const float v = engine().input().GetAxis("Vertical");
    if (ss::Transform* cam = viewCamera.get()) {
        const glm::vec3 flat = cam->forward() * glm::vec3(1, 0, 1);
        const float len = glm::length(flat);
        // A camera looking straight down has no ground heading: take the
        // world's forward rather than divide by zero.
        viewForward = len > 1e-6f ? flat / len : glm::vec3(0, 0, 1);
        move = v * viewForward + h * cam->right();
    } else {
        move = v * glm::vec3(0, 0, 1) + h * glm::vec3(1, 0, 0);
    }
    if (ss::WalkingCharacter* c = walker.get()) c->Move(move, false, jump);
    jump = false;
}

}  // namespace ss::game
