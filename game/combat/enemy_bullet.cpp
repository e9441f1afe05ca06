#include "game/combat/enemy_bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/projectile_flight.h"

namespace ss::game {

namespace {
constexpr float kBodyHit = 1.0f;
constexpr float kHeadHit = 5.0f;
}  // namespace

void EnemyBullet::Reflect(ss::TypeBuilder<EnemyBullet>& /*t*/) {}

void EnemyBullet::Awake() {
    flight_ = gameObject().GetComponent<ProjectileFlight>();
}

void EnemyBullet::OnTriggerEnter(ss::Collider& other) {
    ProjectileFlight* flight = flight_.get();
    if (flight && !flight->TakeStrike()) return;
    const ss::GameObject& struck = other.gameObject();
    // The hit comes from the soldier's muzzle, where the flight began.
    const glm::vec3 from = flight ? flight->launchedFrom() : transform().position();
    if (struck.CompareTag("Player"))
        DamagePlayer(kBodyHit, from);
    else if (struck.CompareTag("head"))
        DamagePlayer(kHeadHit, from);
    gameObject().SetActive(false);
    if (flight) flight->End();
}

}  // namespace ss::game
