#include "game/combat/enemy_bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "game/combat/projectile_flight.h"
#include "game/level/game_manager.h"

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
    if (GameManager* gm = GameManager::instance) {
        if (struck.CompareTag("Player"))
            gm->ReducePlayerHealth(kBodyHit);
        else if (struck.CompareTag("head"))
            gm->ReducePlayerHealth(kHeadHit);
    }
    gameObject().SetActive(false);
    if (flight) flight->End();
}

}  // namespace ss::game
