#pragma once
// A pedestrian. It walks its navigation agent round the loop of path points
// under `path`, taking the next one each time it enters a "waypoint"
// trigger (any of them), for ever. A hit from the player (bullets, missiles,
// hit volumes, the stomp, kill volumes: GetDamage, no amount) makes it stand
// for 0.8 s, run at 6 until 6 s after the hit, then walk on at 2. Its
// health is never lowered, so the kill branch waits for content that does.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
class NavAgent;
class Rigidbody;
}  // namespace ss

namespace ss::game {

class CiviliansAI : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<CiviliansAI>& t);

    void Start() override;
    void OnTriggerEnter(ss::Collider& other) override;

    void GetDamage();
    void GetPathChild();
    void Run();
    void IncreaseSpeed();
    void EndRun();
    void Death();

    ss::Ref<ss::Transform> path;
    int startingPoint = 0;
    int destroyPoints = 0;
    std::vector<ss::Ref<ss::Transform>> points;
    int counter = 0;
    ss::Ref<ss::Transform> target;
    float health = 100.0f;
    bool isDead = false;
    ss::Ref<ss::NavAgent> agent;
    ss::Ref<ss::Rigidbody> rb;
    ss::Ref<ss::Animator> myAnim;
};

}  // namespace ss::game
