#pragma once
// Owns the robot shooter's animation controller and keeps its idle pose
// alive: every few seconds the "Idle" blend drifts to a new random pose.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
}  // namespace ss

namespace ss::game {

class EnemyRobotMover : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyRobotMover>& t);

    void Start() override;
    // Drifts "Idle" by 0.01 a frame to the chosen pose, holds it 8 seconds,
    // chooses the next pose and goes again.
    ss::Routine IdleRandomAnimation();
    // Called by the animation content: the robot stops navigating.
    void DisableThings();

    ss::Ref<ss::Animator> animator;
    int maxIdleAnim = 1;

    // The idle pose currently aimed at (tests read it).
    int pose() const { return random_; }

  private:
    int random_ = 0;
};

}  // namespace ss::game
