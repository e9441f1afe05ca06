#include "game/combat/ram_damage.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/type_builder.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/damage_dispatch.h"

namespace ss::game {

void RamDamage::Reflect(ss::TypeBuilder<RamDamage>& t) {
    t.Field("minSpeed", &RamDamage::minSpeed)
        .Field("damagePerSpeed", &RamDamage::damagePerSpeed)
        .State("lastDamage", &RamDamage::lastDamage);
}

void RamDamage::FixedUpdate() {
    if (const ss::Rigidbody* body = gameObject().GetComponent<ss::Rigidbody>())
        preStepVelocity_ = body->velocity();
}

void RamDamage::OnCollisionEnter(const ss::Collision& collision) {
    if (!collision.gameObject) return;
    const glm::vec3 other = collision.rigidbody ? collision.rigidbody->velocity() : glm::vec3(0.0f);
    const float closing =
        std::max(glm::length(collision.relativeVelocity), glm::length(other - preStepVelocity_));
    Ram(*collision.gameObject, closing);
}

bool RamDamage::Ram(ss::GameObject& struck, float speed) {
    if (!(speed >= minSpeed)) return false;
    const float damage = speed * damagePerSpeed;
    bool took = false;
    // The same receivers the bullets reach, by the struck object's tag. An
    // "Enemy" root is a soldier, a zombie or a robot shooter: whichever
    // receiver it carries takes the hit.
    if (struck.CompareTag("Enemy")) {
        took = DamageOn(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", damage) ||
               DamageOn(struck, "EnemyFireGrounded", "ReduceEnemyHealth", damage) ||
               DamageOn(struck, "ZombieAI", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("RobotEnemy")) {
        took = DamageInParents(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("EnemyTank")) {
        took = DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("TrafficCar")) {
        took = DamageOn(struck, "CarDamageNew", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("Car")) {
        took = DamageOn(struck, "CarDamage", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("Civilian")) {
        took = NotifyOn(struck, "CiviliansAI", "GetDamage");
    }
    if (took) lastDamage = damage;
    return took;
}

}  // namespace ss::game
