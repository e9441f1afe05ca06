/*
 * Start looks up the camera once; FixedUpdate then reads both axes, builds a world-space move
 * vector and hands it to the character together with the jump flag. Without a camera the world
 * axes stand in.
 */
#include "game/player/third_person_user_control.h"

#include <glm/geometric.hpp>

#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "kits/locomotion/third_person_character.h"

namespace ss::game {

void ThirdPersonUserControl::Reflect(ss::TypeBuilder<ThirdPersonUserControl>& t) {
    t.Field("m_Character", &ThirdPersonUserControl::m_Character)
        .Required()
        .State("m_Cam", &ThirdPersonUserControl::m_Cam)
        .State("m_CamForward", &ThirdPersonUserControl::m_CamForward)
        .State("m_Move", &ThirdPersonUserControl::m_Move)
        .State("m_Jump", &ThirdPersonUserControl::m_Jump);
}

void ThirdPersonUserControl::Start() {
    ss::Transform* cam = nullptr;
    engine().ForEachLoadedObject([&](ss::GameObject& g) {
        if (!cam && g.activeInHierarchy() && g.CompareTag("MainCamera")) cam = &g.transform();
    });
    m_Cam = cam;
}

void ThirdPersonUserControl::FixedUpdate() {
    const float h = engine().input().GetAxis("Horizontal");
    const float v = engine().input().GetAxis("Vertical");
    if (ss::Transform* cam = m_Cam.get()) {
        // Dropping y and rescaling makes the speed independent of the camera's pitch: a forward of
        // (0, -0.8, 0.6) flattens to length 0.6 and becomes (0, 0, 1).
        const glm::vec3 flat = cam->forward() * glm::vec3(1, 0, 1);
        const float len = glm::length(flat);
        // A camera looking straight down has no ground heading: take the
        // world's forward rather than divide by zero.
        m_CamForward = len > 1e-6f ? flat / len : glm::vec3(0, 0, 1);
        m_Move = v * m_CamForward + h * cam->right();
    } else {
        m_Move = v * glm::vec3(0, 0, 1) + h * glm::vec3(1, 0, 0);
    }
    if (ss::ThirdPersonCharacter* c = m_Character.get()) c->Move(m_Move, false, m_Jump);
    // Cleared once handed over, so one jump request reaches the character in a single physics
    // step.
    m_Jump = false;
}

}  // namespace ss::game
