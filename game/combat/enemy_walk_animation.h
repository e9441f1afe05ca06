#pragma once
// Stands in for a soldier's walking clip until the figure has clips of its
// own: while the controller's "Shoot" pose is set (and "Dead" has not
// fired) it supplies the controller's "WalkSpeed", swings the leg joints in
// step, and gives the object's scripts their motion notification each frame
// (OnAnimatorMove), as a clip with motion would. A switched-off controller
// stops all three. A controller with clips of its own takes over the stride
// and the notification; the speed stays this script's.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
}  // namespace ss

namespace ss::game {

class EnemyWalkAnimation : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyWalkAnimation>& t);

    void LateUpdate() override;

    ss::Ref<ss::Animator> animator;
    // Metres per second while walking.
    float walkSpeed = 1.5f;
    // Hip joints, swung in opposite phase about their own x axis.
    std::vector<ss::Ref<ss::Transform>> legs;
    float swingDegrees = 25.0f;
    // Seconds for one full stride (both legs).
    float strideTime = 0.8f;

  private:
    float phase_ = 0.0f;
};

}  // namespace ss::game
