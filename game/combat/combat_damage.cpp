/*
 * Passes one damage amount from a hit volume to whatever it meets, choosing the receiver by tag or
 * object name. Trigger and collision contacts have separate routes, and only the trigger route
 * handles the two enemy tags, boxes and the `hit` flag. While that flag is up both enemy tags are
 * skipped, but the other targets are still struck.
 */
#include "game/combat/combat_damage.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/combat/damage_dispatch.h"

namespace ss::game {

void CombatDamage::Reflect(ss::TypeBuilder<CombatDamage>& t) {
    t.Field("damage", &CombatDamage::damage)
        .Required()
        .State("hit", &CombatDamage::hit)
        .Op("DelayHit", &CombatDamage::DelayHit);
}

void CombatDamage::DelayHit() {
    hit = false;
}

void CombatDamage::OnTriggerEnter(ss::Collider& other) {
    ss::GameObject& struck = other.gameObject();
    if (!hit) {
        if (struck.CompareTag("Enemy")) {
            // The block starts on the tag alone, even if no receiver is then found on the object.
            hit = true;
            Invoke("DelayHit", 1.0f);
            DamageOn(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", damage);
        } else if (struck.CompareTag("RobotEnemy")) {
            // This branch leaves `hit` alone, so striking a "RobotEnemy" starts no block of its
            // own.
            DamageInParents(struck, "EnemyFireGroundedRobot", "ReduceEnemyHealth", damage);
        }
    }
    // The car rows hold whatever the block says, and a car's sensor that is
    // also tagged as the car takes both.
    if (struck.CompareTag("TrafficCar"))
        DamageOn(struck, "CarDamageNew", "ReduceEnemyHealth", damage);
    if (struck.name() == "Player Sensor")
        DamageInParents(struck, "CarDamageNew", "ReduceEnemyHealth", damage);
    if (struck.CompareTag("EnemyTank")) {
        DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
    } else if (struck.CompareTag("Civilian")) {
        // The civilian's operation takes no argument, so `damage` plays no part here.
        NotifyOn(struck, "CiviliansAI", "GetDamage");
    } else if (struck.CompareTag("Box")) {
        // The push follows the volume's own forward direction, not the line from the volume to the
        // box.
        Push(struck, transform().forward());
    }
}

void CombatDamage::OnCollisionEnter(const ss::Collision& collision) {
    if (!collision.gameObject) return;
    ss::GameObject& struck = *collision.gameObject;
    if (struck.CompareTag("TrafficCar")) {
        ss::log::Info("TT");
        DamageOn(struck, "CarDamageNew", "ReduceEnemyHealth", damage);
    }
    if (struck.name() == "Player Sensor") {
        ss::log::Info("TT1");
        DamageInParents(struck, "CarDamageNew", "ReduceEnemyHealth", damage);
    }
    if (struck.CompareTag("Civilian")) NotifyOn(struck, "CiviliansAI", "GetDamage");
    if (struck.CompareTag("EnemyTank")) DamageOn(struck, "EnemyTank", "ReduceEnemyHealth", damage);
}

}  // namespace ss::game
