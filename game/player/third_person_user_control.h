#pragma once
// The robot's locomotion input: turns the joystick axes into a move vector
// relative to the main camera and hands it to the character kit every
// physics step.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class ThirdPersonCharacter;
}  // namespace ss

namespace ss::game {

class ThirdPersonUserControl : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<ThirdPersonUserControl>& t);

    void Start() override;
    void FixedUpdate() override;

    ss::Ref<ss::ThirdPersonCharacter> m_Character;
    // The main camera (the first live object tagged "MainCamera"), if any.
    ss::Ref<ss::Transform> m_Cam;
    glm::vec3 m_CamForward{0.0f};
    glm::vec3 m_Move{0.0f};
    bool m_Jump = false;
};

}  // namespace ss::game
