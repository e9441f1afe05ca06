#pragma once
// The robot shooter's health and death. It takes no damage before its
// robot has detected a target; the lethal hit leaves a blast and a wreck,
// reports the kill with the robot's spawn index, takes its minimap mark off
// and ends the robot's object.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Slider;
}  // namespace ss

namespace ss::game {

class EnemyRobotShooter;

class EnemyFireGroundedRobot : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyFireGroundedRobot>& t);

    // Each activation counts the robot among the level's living enemies.
    void Start() override;
    void OnEnable() override;

    void ReduceEnemyHealth(float damage);
    // Shows the current health on the bar.
    void MyUpdate();
    // The detection sphere off and the object ended after 1 second.
    void Disable();

    ss::Ref<ss::GameObject> destroyedEnemy;
    float enemyHealth = 0.0f;
    ss::Ref<ss::GameObject> mainCanvas;
    ss::Ref<ss::Slider> healthSlider;
    ss::Ref<ss::GameObject> blast;
    int destroyPoints = 0;
    ss::Ref<EnemyRobotShooter> eRS;

    bool dead() const { return dead_; }

  private:
    bool dead_ = false;
};

}  // namespace ss::game
