#pragma once
// The robot shooter's brain. It patrols between the level's spawn points (when
// it is a walker) until the player enters its detection sphere; from then on
// it is in attack mode for good: once a second it chases a target farther
// than 30 units and stands and shoots at a nearer one. Its shots are fired by
// the shooting animation through EnemyShoot.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class NavAgent;
class Rigidbody;
}  // namespace ss

namespace ss::game {

class EnemyFireGroundedRobot;
class EnemyRobotMover;
class WayPoints;

class EnemyRobotShooter : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyRobotShooter>& t);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(ss::Collider& other) override;

    // The one-second decision tick.
    void WalkingWayPoints();
    void AttackPlayer();
    // One shot from the muzzle; called by the shooting animation.
    void EnemyShoot();
    // Called by the animation content: the robot falls and dies.
    void DisableThings();

    // Where patrol and chase change: nearer stands and shoots.
    static constexpr float kAttackRange = 30.0f;

    ss::Ref<ss::Rigidbody> rgb;
    ss::Ref<WayPoints> wayPoint;
    ss::Ref<ss::GameObject> bulletParticle;
    ss::Ref<ss::Transform> bulletSpawnPoint;
    float bulletSpeed = 0.0f;
    ss::Ref<ss::Transform> targetOther;
    ss::Ref<ss::Transform> playerTarget;
    bool isWalker = false;
    ss::Ref<ss::NavAgent> agent;
    ss::Ref<EnemyRobotMover> eRM;
    bool isTarget = false;
    ss::Ref<EnemyFireGroundedRobot> eFG;

    // The patrol point walked to now (tests read it).
    int patrolIndex() const { return random_; }

  private:
    int random_ = 0;
    bool once_ = false;
};

}  // namespace ss::game
