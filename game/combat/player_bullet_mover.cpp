/*
 * Carries a pooled bullet from wake to strike. OnEnable arms it, the first step launches it
 * through LaunchPooled, and a collision or particle hit deals damage by tag before End gives the
 * copy back. The two hit paths share spent_, so one flight deals damage at most once, whichever
 * path reports first.
 */
#include "game/combat/player_bullet_mover.h"

#include "engine/core/type_builder.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/spawn_pool.h"

namespace ss::game {

void PlayerBulletMover::Reflect(ss::TypeBuilder<PlayerBulletMover>& t) {
    t.Field("Lifetime", &PlayerBulletMover::Lifetime)
        .Required()
        .Field("Speed", &PlayerBulletMover::Speed)
        .Field("damage", &PlayerBulletMover::damage)
        .Field("enemyDamage", &PlayerBulletMover::enemyDamage);
}

// Reset here and not only by the member initialisers, because a parked copy wakes with the values
// its last flight left behind.
void PlayerBulletMover::OnEnable() {
    launchPending_ = true;
    spent_ = false;
}

// The launch waits for the first step after waking so that a copy is
// already at its muzzle and its body in the world; whichever of the next
// physics step or frame comes first launches it.
void PlayerBulletMover::FixedUpdate() {
    if (launchPending_) Launch();
}

void PlayerBulletMover::Update() {
    if (launchPending_) Launch();
}

void PlayerBulletMover::Launch() {
    // Whichever step runs second finds this false, so each wake gives one impulse and one lifetime
    // booking.
    launchPending_ = false;
    LaunchPooled(*this, static_cast<float>(Lifetime), Speed);
}

void PlayerBulletMover::End() {
    // Release asks for the end of this frame, which replaces the longer Lifetime booking; until
    // then the bullet is still active and can report hits.
    spent_ = true;
    engine().activeScene().Service<SpawnPool>().Release(gameObject());
}

void PlayerBulletMover::OnCollisionEnter(const ss::Collision& collision) {
    if (spent_ || !collision.gameObject) return;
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
        // The player takes enemyDamage, 0.5 by default, where the other damage rows use damage, 10
        // by default.
        DamagePlayer(enemyDamage);
    }
    End();
}

// Particle hits have their own table: the Enemy and TrafficCar tags lead to other components than
// in OnCollisionEnter, tanks are not pushed, and a civilian or player hit only ends the bullet.
void PlayerBulletMover::OnParticleCollision(ss::GameObject& struck) {
    if (spent_) return;
    if (struck.CompareTag("Enemy")) {
        DamageOn(struck, "ZombieAI", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("TrafficCar")) {
        DamageOn(struck, "CarDamage", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("EnemyTank")) {
        DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
    }
    End();
}

}  // namespace ss::game
