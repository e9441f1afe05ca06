#pragma once
// The zombie. Every frame it looks for the player's current form; while the
// form is within range (the SQUARED distance below `maxRange`) and the
// zombie is not touching it, it walks there on its navigation agent. Touching
// the form it stops walking and attacks; its bite is ZombieCombat on the hit
// volume the attack clip swings. Hits bleed and flinch; the lethal one
// reports the kill with the zombie's spawn index, takes its minimap mark off
// and ends the object 3 seconds later. Health falls only through
// ReduceEnemyHealth, which the particles of a player bullet reach.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
class NavAgent;
}  // namespace ss

namespace ss::game {

class ZombieAI : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<ZombieAI>& t);
    ~ZombieAI() override;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const ss::Collision& collision) override;
    void OnCollisionExit(const ss::Collision& collision) override;
    void OnDestroy() override;

    void ReduceEnemyHealth(float damage);

    // The zombie whose scene start ran last; ZombieCombat asks it whether
    // biting is still on. Cleared when that zombie's object goes.
    static ZombieAI* instance;

    ss::Ref<ss::NavAgent> agent;
    ss::Ref<ss::Animator> anim;
    ss::Ref<ss::GameObject> bloodeffect;
    ss::Ref<ss::Transform> target;
    float enemyHealth = 0.0f;
    // Compared with the SQUARED distance to the player.
    float maxRange = 0.0f;
    bool continousAttack = false;
    bool isInRange = true;
    int destroyPoints = 0;
    bool dead = false;

    glm::vec3 playerPos() const { return playerPos_; }

  private:
    glm::vec3 playerPos_{0.0f};
};

}  // namespace ss::game
