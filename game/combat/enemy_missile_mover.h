#pragma once
// An enemy's shot or rocket: pushed once along its forward direction when it
// wakes, it hurts the player on contact and ends at its first contact (or at
// the end of Lifetime), leaving its effect where it ended.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/combat/flight_core.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class EnemyMissileMover : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyMissileMover>& t);

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const ss::Collision& collision) override;

    int Lifetime = 5;
    float Speed = 80.0f;
    float damage = 10.0f;
    ss::Ref<ss::GameObject> collisionEffect;

  private:
    FlightCore flight_;
};

}  // namespace ss::game
