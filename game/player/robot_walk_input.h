#pragma once
// The robot's walking input: the "Horizontal" axis turns the robot at a
// steady rate and the "Vertical" axis walks it along its heading (backing
// away on a negative value), every physics step, through the character
// kit. The guns point where the robot faces and the follow camera eases in
// behind it, so steering the robot is aiming: a short tap turns it a few
// degrees, holding turns it at turnRate. Small stick values inside the
// dead zone are ignored so that a resting thumb does not creep.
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

    void FixedUpdate() override;

    // An axis value with the dead zone taken out: 0 inside it, and the rest
    // of the travel stretched back to the full -1..1.
    static float Shaped(float axis, float deadZone);

    ss::Ref<ss::WalkingCharacter> walker;
    // Degrees per second at a full turn.
    float turnRate = 120.0f;
    // Share of the axis travel (0..1) that counts as centred.
    float deadZone = 0.15f;

    // This step's work values: the move handed to the kit and the degrees
    // turned.
    glm::vec3 move{0.0f};
    float turned = 0.0f;
};

}  // namespace ss::game
