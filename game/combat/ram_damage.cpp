#include "game/combat/ram_damage.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/civilians_ai.h"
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
    ss::GameObject& struck = *collision.gameObject;
    const bool hit = Ram(struck, closing);
    if (!struck.CompareTag("Civilian")) return;
    StepAside(struck);
    // Too slow to count as a hit, still a fright.
    if (!hit)
        if (CiviliansAI* ai = struck.GetComponent<CiviliansAI>()) ai->GetDamage();
}

bool RamDamage::StepAside(ss::GameObject& civilian) {
    ss::Transform& car = transform();
    ss::Transform& walker = civilian.transform();
    float halfWidth = 1.0f;
    if (const ss::BoxCollider* box = gameObject().GetComponent<ss::BoxCollider>())
        halfWidth = 0.5f * box->size().x + std::abs(box->center().x);
    ss::NavAgent* agent = civilian.GetComponent<ss::NavAgent>();
    const float radius = agent ? agent->radius() : 0.5f;
    const glm::vec3 local = glm::inverse(car.rotation()) * (walker.position() - car.position());
    const float clear = halfWidth + radius + 0.3f;
    const float nearer = local.x < 0.0f ? -1.0f : 1.0f;
    for (float side : {nearer, -nearer}) {
        glm::vec3 to = car.position() + car.rotation() * glm::vec3(side * clear, 0.0f, local.z);
        to.y = walker.position().y;
        if (agent && agent->isOnNavMesh()) {
            if (agent->Warp(to)) return true;
            continue;
        }
        walker.SetPosition(to);
        return true;
    }
    return false;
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
