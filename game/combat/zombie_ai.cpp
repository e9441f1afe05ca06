#include "game/combat/zombie_ai.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collision.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/aim_target.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"

namespace ss::game {

namespace {

constexpr int kBloodPointChild = 2;
constexpr float kBloodTime = 2.0f;
constexpr float kRemoveAfter = 3.0f;
// Above this a hit shows nothing: content uses such health for zombies
// that only scripted events may end.
constexpr float kReactingHealth = 5000.0f;

bool IsPlayer(const ss::Collision& collision) {
    return collision.gameObject && collision.gameObject->CompareTag("Player");
}

}  // namespace

ZombieAI* ZombieAI::instance = nullptr;

void ZombieAI::Reflect(ss::TypeBuilder<ZombieAI>& t) {
    t.Field("agent", &ZombieAI::agent)
        .Field("anim", &ZombieAI::anim)
        .Field("bloodeffect", &ZombieAI::bloodeffect)
        .Field("target", &ZombieAI::target)
        .Field("enemyHealth", &ZombieAI::enemyHealth)
        .Required()
        .Field("maxRange", &ZombieAI::maxRange)
        .Required()
        .Field("continousAttack", &ZombieAI::continousAttack)
        .Field("isInRange", &ZombieAI::isInRange)
        .Field("destroyPoints", &ZombieAI::destroyPoints)
        .Field("dead", &ZombieAI::dead)
        .State("playerPos", &ZombieAI::playerPos_)
        .Static("instance", &ZombieAI::instance)
        .Op("ReduceEnemyHealth", &ZombieAI::ReduceEnemyHealth);
}

ZombieAI::~ZombieAI() {
    if (instance == this) instance = nullptr;
}

void ZombieAI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ZombieAI::Start() {
    agent = gameObject().GetComponent<ss::NavAgent>();
    anim = gameObject().GetComponentInChildren<ss::Animator>();
    instance = this;
}

void ZombieAI::Update() {
    GameManager* gm = GameManager::instance;
    ss::GameObject* form = gm ? gm->activePlayer.get() : nullptr;
    target = form ? &form->transform() : nullptr;
    if (!form) return;
    const glm::vec3 at = form->transform().position();
    playerPos_ = at - transform().position();

    ss::Animator* a = anim.get();
    if (glm::dot(playerPos_, playerPos_) < maxRange && isInRange && !dead) {
        if (a) a->SetBool("Walk", true);
        if (ss::NavAgent* nav = agent.get()) nav->SetDestination(at);
    } else if (!continousAttack && !dead) {
        if (a) a->SetBool("Walk", false);
    }
}

void ZombieAI::OnCollisionEnter(const ss::Collision& collision) {
    if (!IsPlayer(collision)) return;
    isInRange = false;
    // It stands while it attacks: walking on to where the player stood
    // would carry it into the player's body.
    if (ss::NavAgent* nav = agent.get(); nav && nav->isOnNavMesh()) nav->SetIsStopped(true);
    ss::Animator* a = anim.get();
    if (!a) return;
    a->SetBool("Walk", false);
    if (!dead) a->SetTrigger("Attack");
}

void ZombieAI::OnCollisionExit(const ss::Collision& collision) {
    if (!IsPlayer(collision)) return;
    isInRange = true;
    if (ss::NavAgent* nav = agent.get(); nav && nav->isOnNavMesh() && !dead)
        nav->SetIsStopped(false);
    if (ss::Animator* a = anim.get()) a->SetBool("Walk", true);
}

void ZombieAI::ReduceEnemyHealth(float damage) {
    enemyHealth -= damage;
    ss::Transform& self = transform();
    if (enemyHealth >= 1.0f && enemyHealth <= kReactingHealth) {
        ss::GameObject* blood = bloodeffect.get();
        if (blood && self.childCount() > kBloodPointChild) {
            const ss::Transform* point = self.GetChild(kBloodPointChild);
            SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
            pool.Release(pool.Spawn(*blood, point->position(), point->rotation()), kBloodTime);
        }
        if (ss::Animator* a = anim.get()) a->SetTrigger("Hit");
        return;
    }
    if (enemyHealth > 0.0f || dead) return;

    dead = true;
    if (UIManager* ui = UIManager::instance) {
        const SpawnLocation* where = gameObject().GetComponent<SpawnLocation>();
        ui->AddToReward(destroyPoints, where ? where->GetIndex() : 0);
    }
    if (ss::Animator* a = anim.get()) a->SetTrigger("Death");
    if (ss::MiniMapMarker* marker = gameObject().GetComponent<ss::MiniMapMarker>())
        marker->Remove(true);
    // The guns turn to the next enemy rather than spend their shots on a
    // body that is falling.
    if (AimTarget* aim = gameObject().GetComponent<AimTarget>()) aim->SetEnabled(false);
    // A dead zombie no longer chases; left walking to its last destination
    // it would slide along the street while it falls.
    if (ss::NavAgent* nav = agent.get(); nav && nav->isOnNavMesh()) nav->SetIsStopped(true);
    engine().Destroy(gameObject(), kRemoveAfter);
}

}  // namespace ss::game
