#pragma once
// A melee hit volume (a fist, a paw): what enters it or touches it takes
// `damage` by its tag or name. After an accepted "Enemy" hit the volume
// ignores enemies for one second, so one swing does not strike a crowd.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class CombatDamage : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<CombatDamage>& t);

    void OnTriggerEnter(ss::Collider& other) override;
    void OnCollisionEnter(const ss::Collision& collision) override;
    // Ends the one-second block (the delayed call "DelayHit").
    void DelayHit();

    float damage = 0.0f;
    bool hit = false;
};

}  // namespace ss::game
