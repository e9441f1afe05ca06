#pragma once
// What the robot shooter's shooting animation does for its shots, in the
// absence of animation clips with events: while the controller's "Shoot"
// bool is true, it calls the shooter's EnemyShoot once every `interval`
// seconds, the first time `interval` after the shooting starts.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
}  // namespace ss

namespace ss::game {

class EnemyRobotShooter;

class EnemyShootAnimation : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyShootAnimation>& t);

    void Update() override;

    ss::Ref<ss::Animator> animator;
    ss::Ref<EnemyRobotShooter> shooter;
    float interval = 0.5f;

  private:
    float elapsed_ = 0.0f;
};

}  // namespace ss::game
