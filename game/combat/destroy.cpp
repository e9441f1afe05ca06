#include "game/combat/destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_tank.h"

namespace ss::game {

namespace {
constexpr float kEnemyHit = 100.0f;
constexpr float kPlayerHit = 120.0f;
}  // namespace

void Destroy::Reflect(ss::TypeBuilder<Destroy>& /*t*/) {}

void Destroy::OnCollisionEnter(const ss::Collision& collision) {
    ss::GameObject* struck = collision.gameObject;
    if (!struck) return;
    if (struck->CompareTag("Enemy")) {
        if (auto* soldier = struck->GetComponent<EnemyFireGrounded>())
            soldier->ReduceEnemyHealth(kEnemyHit);
    } else if (struck->CompareTag("Car")) {
        DamageOn(*struck, "CarDamage", "ReduceEnemyHealth", kEnemyHit);
    } else if (struck->CompareTag("EnemyTank")) {
        if (auto* tank = struck->GetComponent<EnemyTank>()) tank->ReduceEnemyHealth(kEnemyHit);
    } else if (struck->CompareTag("Civilian")) {
        NotifyOn(*struck, "CiviliansAI", "GetDamage");
    } else if (struck->CompareTag("Player")) {
        DamagePlayer(kPlayerHit, transform().position());
    }
}

void Destroy::OnTriggerEnter(ss::Collider& other) {
    if (other.gameObject().CompareTag("foot")) DamagePlayer(kPlayerHit, transform().position());
}

}  // namespace ss::game
