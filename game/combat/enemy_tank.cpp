#include "game/combat/enemy_tank.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/slider.h"
#include "game/combat/hit_flash.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"

namespace ss::game {

void EnemyTank::Reflect(ss::TypeBuilder<EnemyTank>& t) {
    t.Field("rocket", &EnemyTank::rocket)
        .Required()
        .Field("WeaponsPivot", &EnemyTank::WeaponsPivot)
        .Required()
        .Field("maxRange", &EnemyTank::maxRange)
        .Field("tankHealth", &EnemyTank::tankHealth)
        .Field("healthSlider", &EnemyTank::healthSlider)
        .Field("target", &EnemyTank::target)
        .Field("blast", &EnemyTank::blast)
        .Required()
        .Field("fireRate", &EnemyTank::fireRate)
        .Field("destroyPoints", &EnemyTank::destroyPoints)
        .Field("damageMat", &EnemyTank::damageMat)
        .Field("destroyedMesh", &EnemyTank::destroyedMesh)
        .Required()
        .State("dead", &EnemyTank::dead_)
        .Op("ReduceEnemyHealth", &EnemyTank::ReduceEnemyHealth)
        .Op("DestroyedMeshColor", &EnemyTank::DestroyedMeshColor);
}

void EnemyTank::Start() {
    // The bar shows the tank's health from its first frame.
    if (ss::Slider* bar = healthSlider.get()) bar->SetValue(tankHealth);
    ss::Transform& self = transform();
    ss::Transform* hull = self.childCount() > 0 ? self.GetChild(0) : nullptr;
    const ss::MeshRenderer* own =
        hull ? hull->gameObject().GetComponent<ss::MeshRenderer>() : nullptr;
    const ss::MeshRenderer* paint = damageMat.get();
    if (!own || !paint) {
        ss::log::Error(gameObject().Path() +
                       ": EnemyTank needs a hull renderer at child 0 and a damageMat renderer; "
                       "its wreck look stays unpainted");
        return;
    }
    // A single-material renderer: the damaged paint takes slot 0, which is
    // the whole look.
    tankMaterials_.color = paint->color;
    tankMaterials_.texture = paint->texture;
    tankMaterials_.uvScale = paint->uvScale;
    tankMaterials_.emissive = paint->emissive;
    haveLook_ = true;
}

void EnemyTank::Update() {
    GameManager* gm = GameManager::instance;
    ss::GameObject* form = gm ? gm->activePlayer.get() : nullptr;
    if (!form || !form->activeInHierarchy()) return;
    target = &form->transform();
    const glm::vec3 at = form->transform().position();
    if (glm::distance(at, transform().position()) > 1e-4f) transform().LookAt(at);
    playerPos_ = at - transform().position();
    isInRange_ = glm::dot(playerPos_, playerPos_) < maxRange;
    if (!isInRange_) return;
    const double now = time().time;
    if (now > nextFireTime_) {
        nextFireTime_ = now;
        ss::GameObject* shot = rocket.get();
        ss::GameObject* pivot = WeaponsPivot.empty() ? nullptr : WeaponsPivot[0].get();
        if (!dead_ && shot && pivot) {
            engine().activeScene().Service<SpawnPool>().Spawn(*shot, pivot->transform().position(),
                                                              pivot->transform().rotation());
            // The figure's recoil; a tank without clips just fires.
            if (ss::Animator* a = gameObject().GetComponent<ss::Animator>()) a->SetTrigger("Shoot");
        }
        nextFireTime_ += fireRate;
    }
}

void EnemyTank::ReduceEnemyHealth(float damage) {
    // A tank already killed this frame (its object ends at the frame's end)
    // takes no further kill: one report, one blast, one wreck, one count.
    if (dead_) return;
    tankHealth -= damage;
    if (ss::Slider* bar = healthSlider.get()) bar->SetValue(tankHealth);
    if (HitFlash* flash = gameObject().GetComponent<HitFlash>()) flash->Flash();
    if (tankHealth > 0.0f) return;

    if (UIManager* ui = UIManager::instance) {
        const SpawnLocation* where = gameObject().GetComponent<SpawnLocation>();
        ui->AddToReward(destroyPoints, where ? where->GetIndex() : 0);
    }
    ss::Engine& e = engine();
    if (ss::GameObject* b = blast.get()) {
        ss::GameObject& copy = e.Instantiate(*b, transform().position(), transform().rotation());
        e.Destroy(copy, 2.0f);
    }
    dead_ = true;
    tankHealth = 0.0f;
    DestroyedMeshColor();
    if (ss::MiniMapMarker* marker = gameObject().GetComponent<ss::MiniMapMarker>())
        marker->Remove(true);
    if (ss::GameObject* wreck = destroyedMesh.get())
        e.Instantiate(*wreck, transform().position(), transform().rotation());
    if (GameManager* gm = GameManager::instance) gm->num -= 1;
    e.Destroy(gameObject());
}

void EnemyTank::Paint(ss::Transform* part, const Look& look) {
    if (!part) return;
    ss::MeshRenderer* r = part->gameObject().GetComponent<ss::MeshRenderer>();
    if (!r) return;
    r->color = look.color;
    r->texture = look.texture;
    r->uvScale = look.uvScale;
    r->emissive = look.emissive;
}

void EnemyTank::DestroyedMeshColor() {
    // Without a stored look, painting would overwrite the meshes with the default white and an
    // empty texture.
    if (!haveLook_) return;
    ss::Transform& self = transform();
    auto child = [](ss::Transform* t, int i) -> ss::Transform* {
        return t && i < t->childCount() ? t->GetChild(i) : nullptr;
    };
    Paint(child(&self, 0), tankMaterials_);
    ss::Transform* turret = child(&self, 1);
    Paint(child(turret, 0), tankMaterials_);
    Paint(child(turret, 1), tankMaterials_);
    // Children 2 to 5 are painted seven parts deep, 28 at most. A missing child comes back as null
    // and Paint ignores null, so a tank with fewer parts needs no special case.
    for (int i = 0; i < 7; ++i)
        for (int side = 2; side <= 5; ++side) Paint(child(child(&self, side), i), tankMaterials_);
}

}  // namespace ss::game
