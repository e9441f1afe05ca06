#pragma once
// The zombie's bite: on the hit volume that its attack clip swings forward.
// Each entry of a "Player" collider costs the player `damage`, as long as the
// zombie that started last (ZombieAI::instance) is alive.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class ZombieCombat : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<ZombieCombat>& t);

    void OnTriggerEnter(ss::Collider& other) override;

    float damage = 0.0f;
};

}  // namespace ss::game
