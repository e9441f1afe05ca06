#include "game/combat/enemy_missile_mover.h"

#include "engine/core/type_builder.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/spawn_pool.h"

namespace ss::game {

void EnemyMissileMover::Reflect(ss::TypeBuilder<EnemyMissileMover>& t) {
    t.Field("Lifetime", &EnemyMissileMover::Lifetime)
        .Field("Speed", &EnemyMissileMover::Speed)
        .Field("damage", &EnemyMissileMover::damage)
        .Field("collisionEffect", &EnemyMissileMover::collisionEffect);
}

// Copies come from the scene's spawn pool and wake again on reuse, so the
// launch is armed on every activation and made at the first step after it,
// once the copy stands at its muzzle with its body in the world.
void EnemyMissileMover::OnEnable() {
    launchPending_ = true;
    spent_ = false;
}

void EnemyMissileMover::FixedUpdate() {
    if (launchPending_) Launch();
}

void EnemyMissileMover::Update() {
    if (launchPending_) Launch();
}

void EnemyMissileMover::Launch() {
    launchPending_ = false;
    engine().activeScene().Service<SpawnPool>().Release(gameObject(), static_cast<float>(Lifetime));
    if (ss::Rigidbody* body = gameObject().GetComponent<ss::Rigidbody>())
        body->AddImpulse(transform().forward() * Speed);
}

void EnemyMissileMover::OnCollisionEnter(const ss::Collision& collision) {
    if (spent_) return;
    spent_ = true;
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) DamagePlayer(damage);
    SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
    if (ss::GameObject* effect = collisionEffect.get()) {
        ss::GameObject& copy = pool.Spawn(*effect, transform().position(), transform().rotation());
        pool.Release(copy, 1.0f);
    }
    pool.Release(gameObject());
}

}  // namespace ss::game
