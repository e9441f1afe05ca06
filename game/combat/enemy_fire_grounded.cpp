#include "game/combat/enemy_fire_grounded.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/slider.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"

namespace ss::game {

namespace {

constexpr float kShootingPoseTime = 7.0f;
constexpr float kRemoveAfter = 2.0f;

// Every rigid body and box collider of the figure, the root's included.
void LoosenParts(ss::Transform& t) {
    ss::GameObject& g = t.gameObject();
    if (ss::Rigidbody* body = g.GetComponent<ss::Rigidbody>()) body->SetIsKinematic(false);
    std::vector<ss::BoxCollider*> boxes;
    g.GetComponents(boxes);
    for (ss::BoxCollider* box : boxes) box->SetEnabled(true);
    for (ss::Transform* child : t.children()) LoosenParts(*child);
}

}  // namespace

void EnemyFireGrounded::Reflect(ss::TypeBuilder<EnemyFireGrounded>& t) {
    t.Field("bullet", &EnemyFireGrounded::bullet)
        .Required()
        .Field("target", &EnemyFireGrounded::target)
        .Field("bulletSpawnLocation", &EnemyFireGrounded::bulletSpawnLocation)
        .Field("fireRate", &EnemyFireGrounded::fireRate)
        .Field("fireRateSound", &EnemyFireGrounded::fireRateSound)
        .Field("maxRange", &EnemyFireGrounded::maxRange)
        .Required()
        .Field("enemyHealth", &EnemyFireGrounded::enemyHealth)
        .Required()
        .Field("mainCanvas", &EnemyFireGrounded::mainCanvas)
        .Field("healthSlider", &EnemyFireGrounded::healthSlider)
        .Field("lockToY", &EnemyFireGrounded::lockToY)
        .Field("destroyPoints", &EnemyFireGrounded::destroyPoints)
        .Field("aimHeight", &EnemyFireGrounded::aimHeight)
        .State("dead", &EnemyFireGrounded::dead_)
        .State("isInRange", &EnemyFireGrounded::isInRange_)
        .State("triggerAnime", &EnemyFireGrounded::triggerAnime_)
        .State("playerPos", &EnemyFireGrounded::playerPos_)
        .Property("distanceToTarget", &EnemyFireGrounded::distanceToTarget)
        .Op("ReduceEnemyHealth", &EnemyFireGrounded::ReduceEnemyHealth)
        .Op("StartAnimation", &EnemyFireGrounded::StartAnimation)
        .Op("StopAnimation", &EnemyFireGrounded::StopAnimation)
        .Op("StopMovement", &EnemyFireGrounded::StopMovement)
        .Op("Explode", &EnemyFireGrounded::Explode);
}

void EnemyFireGrounded::Start() {
    audioSource_ = gameObject().GetComponent<ss::AudioSource>();
    rb_ = gameObject().GetComponent<ss::Rigidbody>();
    anime_ = gameObject().GetComponentInChildren<ss::Animator>();
    Invoke("StopMovement", kShootingPoseTime);
}

// The soldier's only locomotion: straight ahead at the controller's pace.
void EnemyFireGrounded::OnAnimatorMove() {
    ss::Animator* a = anime_.get();
    if (!a) return;
    ss::Transform& self = transform();
    self.SetPosition(self.position() +
                     self.forward() * a->GetFloat("WalkSpeed") * time().deltaTime);
}

void EnemyFireGrounded::Update() {
    ss::Transform& self = transform();
    // The bar turns to last frame's target, before the target is refreshed.
    if (ss::GameObject* canvas = mainCanvas.get()) {
        const ss::Transform* was = target.get();
        const glm::vec3 at = was ? was->position() : glm::vec3(0.0f);
        if (was && glm::distance(at, canvas->transform().position()) > 1e-4f)
            canvas->transform().LookAt(at);
    }
    GameManager* gm = GameManager::instance;
    ss::GameObject* form = gm ? gm->activePlayer.get() : nullptr;
    target = form ? &form->transform() : nullptr;
    if (!form) return;
    const glm::vec3 at = form->transform().position();
    playerPos_ = at - self.position();

    ss::Animator* a = anime_.get();
    if (glm::dot(playerPos_, playerPos_) < maxRange) {
        if (a) a->SetBool("Fire", true);
        isInRange_ = true;
    } else {
        if (a) a->SetBool("Fire", false);
        isInRange_ = false;
        StopAnimation();
        return;
    }
    if (dead_) return;

    if (glm::distance(at, self.position()) > 1e-4f) self.LookAt(at);
    if (lockToY) {
        const glm::vec3 f = self.forward();
        const float yaw = std::atan2(f.x, f.z);
        self.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }

    const double now = time().time;
    if (!(gm->gameOver && gm->isTransforming) && now > nextFireTime_) {
        nextFireTime_ = now;
        const glm::vec3 aim = at + glm::vec3(0.0f, aimHeight, 0.0f);
        ss::GameObject* shot = bullet.get();
        SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
        for (const ss::Ref<ss::Transform>& m : bulletSpawnLocation) {
            ss::Transform* muzzle = m.get();
            if (!muzzle) continue;
            if (glm::distance(aim, muzzle->position()) > 1e-4f) muzzle->LookAt(aim);
            if (shot) pool.Spawn(*shot, muzzle->position(), muzzle->rotation());
        }
        nextFireTime_ += fireRate;
    }
    // The sound tick: one rifle report per tick while firing.
    if (now > nextFireTimeSound_) {
        nextFireTimeSound_ = now + fireRateSound;
        if (ss::AudioSource* source = audioSource_.get()) source->Play();
    }
    if (triggerAnime_) {
        triggerAnime_ = false;
        StartAnimation();
    }
}

float EnemyFireGrounded::distanceToTarget() const {
    return glm::length(playerPos_);
}

void EnemyFireGrounded::StartAnimation() {
    if (ss::Animator* a = anime_.get()) a->SetBool("Shoot", true);
}

void EnemyFireGrounded::StopAnimation() {
    triggerAnime_ = true;
}

void EnemyFireGrounded::StopMovement() {
    if (ss::Animator* a = anime_.get()) a->SetBool("Shoot", false);
}

void EnemyFireGrounded::ReduceEnemyHealth(float damage) {
    enemyHealth -= damage;
    if (ss::Slider* bar = healthSlider.get()) bar->SetValue(enemyHealth);
    if (enemyHealth > 0.0f || dead_) return;

    if (UIManager* ui = UIManager::instance) {
        const SpawnLocation* where = gameObject().GetComponent<SpawnLocation>();
        ui->AddToReward(destroyPoints, where ? where->GetIndex() : 0);
    }
    ss::Transform& self = transform();
    ss::Transform* first = self.childCount() > 0 ? self.GetChild(0) : nullptr;
    if (first && first->gameObject().CompareTag("SparkEffect")) {
        first->gameObject().SetActive(true);
        Explode();
        if (ss::Animator* a = anime_.get()) a->SetEnabled(false);
    }
    dead_ = true;
    if (ss::Animator* a = anime_.get()) a->SetTrigger("Dead");
    if (ss::GameObject* canvas = mainCanvas.get()) canvas->SetActive(false);
    self.SetParent(nullptr, true);
    ss::Engine& e = engine();
    if (ss::Rigidbody* body = rb_.get()) e.Destroy(*body);
    // The body's own colliders go too: a fallen soldier's parts lie where
    // it stood, and an invisible shell there would stop shots and walkers.
    std::vector<ss::Collider*> own;
    gameObject().GetComponents(own);
    for (ss::Collider* c : own) c->SetEnabled(false);
    e.Destroy(gameObject(), kRemoveAfter);
    if (ss::MiniMapMarker* marker = gameObject().GetComponent<ss::MiniMapMarker>())
        marker->Remove(true);
}

void EnemyFireGrounded::Explode() {
    LoosenParts(transform());
}

}  // namespace ss::game
