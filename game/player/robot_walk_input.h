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
class WalkingCharacter;
}  // namespace ss

namespace ss::game {

class RobotWalkInput : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<RobotWalkInput>& t);

    void Start() override;
    void FixedUpdate() override;

    ss::Ref<ss::WalkingCharacter> walker;
    // The main camera (the first live object tagged "MainCamera"), if any.
    ss::Ref<ss::Transform> viewCamera;
    glm::vec3 viewForward{0.0f};
    glm::vec3 move{0.0f};
    bool jump = false;
};

}  // namespace ss::game
