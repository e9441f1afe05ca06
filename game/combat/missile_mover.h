#pragma once
// A missile: launched like a bullet, it ends at its first contact or trigger
// entry (or at the end of Lifetime), hurts what it strikes by its tag and
// leaves its explosion effect where it ended.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/combat/flight_core.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class MissileMover : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<MissileMover>& t);

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const ss::Collision& collision) override;
    void OnTriggerEnter(ss::Collider& other) override;

    int Lifetime = 0;
    float Speed = 80.0f;
    float damage = 10.0f;
    ss::Ref<ss::GameObject> collisionEffect;

  private:
    // The effect and the missile's own end, after any strike.
    void End();

    FlightCore flight_;
};

}  // namespace ss::game
