#include "game/combat/player_bullet_mover.h"

#include "engine/core/type_builder.h"
#include "engine/physics/collision.h"
#include "game/combat/damage_dispatch.h"

namespace ss::game {

void PlayerBulletMover::Reflect(ss::TypeBuilder<PlayerBulletMover>& t) {
    t.Field("Lifetime", &PlayerBulletMover::Lifetime)
        .Required()
        .Field("Speed", &PlayerBulletMover::Speed)
        .Field("damage", &PlayerBulletMover::damage)
        .Field("enemyDamage", &PlayerBulletMover::enemyDamage);
}

void PlayerBulletMover::OnEnable() {
    flight_.Arm();
}

void PlayerBulletMover::FixedUpdate() {
    flight_.Step(*this, static_cast<float>(Lifetime), Speed);
}

void PlayerBulletMover::Update() {
    flight_.Step(*this, static_cast<float>(Lifetime), Speed);
}

void PlayerBulletMover::OnCollisionEnter(const ss::Collision& collision) {
    if (!collision.gameObject || !flight_.TakeStrike()) return;
    ss::GameObject& struck = *collision.gameObject;
    if (struck.CompareTag("Enemy")) {
        DamageOn(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("RobotEnemy")) {
        DamageInParents(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("TrafficCar")) {
        DamageOn(struck, "CarDamageNew", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("EnemyTank")) {
        Push(struck, transform().forward() * 15.0f);
        DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("Civilian")) {
        NotifyOn(struck, "CiviliansAI", "GetDamage");
    } else if (struck.CompareTag("Player")) {
        DamagePlayer(enemyDamage, flight_.launchedFrom());
    }
    FlightCore::End(*this);
}

void PlayerBulletMover::OnParticleCollision(ss::GameObject& struck) {
    if (!flight_.TakeStrike()) return;
    if (struck.CompareTag("Enemy")) {
        DamageOn(struck, "ZombieAI", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("TrafficCar")) {
        DamageOn(struck, "CarDamage", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("EnemyTank")) {
        DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
    }
    FlightCore::End(*this);
}

}  // namespace ss::game
