#include "game/combat/enemy_missile_mover.h"

#include "engine/core/type_builder.h"
#include "engine/physics/collision.h"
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

void EnemyMissileMover::OnEnable() {
    flight_.Arm();
}

void EnemyMissileMover::FixedUpdate() {
    flight_.Step(*this, static_cast<float>(Lifetime), Speed);
}

void EnemyMissileMover::Update() {
    flight_.Step(*this, static_cast<float>(Lifetime), Speed);
}

void EnemyMissileMover::OnCollisionEnter(const ss::Collision& collision) {
    if (!flight_.TakeStrike()) return;
    if (collision.gameObject && collision.gameObject->CompareTag("Player"))
        DamagePlayer(damage, flight_.launchedFrom());
    SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
    if (ss::GameObject* effect = collisionEffect.get()) {
        ss::GameObject& copy = pool.Spawn(*effect, transform().position(), transform().rotation());
        pool.Release(copy, 1.0f);
    }
    pool.Release(gameObject());
}

}  // namespace ss::game
