#include "game/combat/missile_mover.h"

#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/spawn_pool.h"

namespace ss::game {

namespace {
// Missiles destroy a robot shooter outright, whatever their own damage.
constexpr float kRobotKill = 1000.0f;
}  // namespace

void MissileMover::Reflect(ss::TypeBuilder<MissileMover>& t) {
    t.Field("Lifetime", &MissileMover::Lifetime)
        .Required()
        .Field("Speed", &MissileMover::Speed)
        .Field("damage", &MissileMover::damage)
        .Field("collisionEffect", &MissileMover::collisionEffect);
}

void MissileMover::OnEnable() {
    flight_.Arm();
}

void MissileMover::FixedUpdate() {
    flight_.Step(*this, static_cast<float>(Lifetime), Speed);
}

void MissileMover::Update() {
    flight_.Step(*this, static_cast<float>(Lifetime), Speed);
}

void MissileMover::End() {
    SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
    if (ss::GameObject* effect = collisionEffect.get()) {
        ss::GameObject& copy = pool.Spawn(*effect, transform().position(), transform().rotation());
        pool.Release(copy, 1.0f);
    }
    pool.Release(gameObject());
}

void MissileMover::OnCollisionEnter(const ss::Collision& collision) {
    if (!collision.gameObject || !flight_.TakeStrike()) return;
    ss::GameObject& struck = *collision.gameObject;
    if (struck.CompareTag("Enemy")) {
        DamageOn(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", kRobotKill);
    } else if (struck.CompareTag("RobotEnemy")) {
        DamageInParents(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", kRobotKill);
    } else if (struck.CompareTag("Car")) {
        DamageOn(struck, "CarDamage", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("EnemyTank")) {
        Push(struck, transform().forward() * 15.0f);
        DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("Civilian")) {
        NotifyOn(struck, "CiviliansAI", "GetDamage");
    } else if (struck.CompareTag("Player")) {
        DamagePlayer(damage, flight_.launchedFrom());
    }
    End();
}

// A trigger entry takes only the enemy, car and tank rows, and does not push.
// Only an object entering the missile's own trigger volume counts: flying
// into someone else's sensor volume (a robot's 40 m detection sphere, a
// path point) is not a strike, or a missile would blow up in mid-air and
// kill a robot from forty metres away.
void MissileMover::OnTriggerEnter(ss::Collider& other) {
    if (other.isTrigger() || !flight_.TakeStrike()) return;
    ss::GameObject& struck = other.gameObject();
    if (struck.CompareTag("Enemy")) {
        DamageOn(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", kRobotKill);
    } else if (struck.CompareTag("RobotEnemy")) {
        DamageInParents(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", kRobotKill);
    } else if (struck.CompareTag("Car")) {
        DamageOn(struck, "CarDamage", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("EnemyTank")) {
        DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
    }
    End();
}

}  // namespace ss::game
