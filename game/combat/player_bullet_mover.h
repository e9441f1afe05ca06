#pragma once
// A gun bullet: launched once along its forward direction, it lives until
// its first contact, its first particle strike or the end of Lifetime, and
// hurts what it strikes by the struck object's tag. Copies come from the
// scene's SpawnPool, so the launch runs on every wake, not only the first.
#include "engine/core/behaviour.h"
#include "game/combat/flight_core.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class PlayerBulletMover : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<PlayerBulletMover>& t);

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const ss::Collision& collision) override;
    void OnParticleCollision(ss::GameObject& other) override;

    int Lifetime = 0;
    float Speed = 80.0f;
    float damage = 10.0f;
    float enemyDamage = 0.5f;

  private:
    FlightCore flight_;
};

}  // namespace ss::game
