#include "game/combat/enemy_fire_grounded_robot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_robot_mover.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/hit_flash.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"

namespace ss::game {

void EnemyFireGroundedRobot::Reflect(ss::TypeBuilder<EnemyFireGroundedRobot>& t) {
    t.Field("destroyedEnemy", &EnemyFireGroundedRobot::destroyedEnemy)
        .Required()
        .Field("enemyHealth", &EnemyFireGroundedRobot::enemyHealth)
        .Field("mainCanvas", &EnemyFireGroundedRobot::mainCanvas)
        .Field("healthSlider", &EnemyFireGroundedRobot::healthSlider)
        .Field("blast", &EnemyFireGroundedRobot::blast)
        .Required()
        .Field("destroyPoints", &EnemyFireGroundedRobot::destroyPoints)
        .Field("eRS", &EnemyFireGroundedRobot::eRS)
        .Required()
        .State("dead", &EnemyFireGroundedRobot::dead_)
        .Op("ReduceEnemyHealth", &EnemyFireGroundedRobot::ReduceEnemyHealth)
        .Op("MyUpdate", &EnemyFireGroundedRobot::MyUpdate)
        .Op("Disable", &EnemyFireGroundedRobot::Disable);
}

// The bar shows the robot's health from its first frame, not from its
// first decision tick a second later.
void EnemyFireGroundedRobot::Start() {
    MyUpdate();
}

void EnemyFireGroundedRobot::OnEnable() {
    if (GameManager* gm = GameManager::instance) gm->num += 1;
}

// The shooter's repeating WalkingWayPoints also calls this, so the bar catches up when enemyHealth
// is changed directly.
void EnemyFireGroundedRobot::MyUpdate() {
    if (ss::Slider* bar = healthSlider.get()) bar->SetValue(enemyHealth);
}

void EnemyFireGroundedRobot::ReduceEnemyHealth(float damage) {
    EnemyRobotShooter* shooter = eRS.get();
    if (!shooter || !shooter->isTarget) return;
    enemyHealth -= damage;
    MyUpdate();
    if (HitFlash* flash = gameObject().GetComponent<HitFlash>()) flash->Flash();
    if (enemyHealth > 0.0f) return;

    ss::Engine& e = engine();
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    if (ss::GameObject* b = blast.get())
        e.Instantiate(*b, transform().position() + glm::vec3(0.0f, 3.5f, 0.0f), none);
    if (dead_) return;

    if (UIManager* ui = UIManager::instance) {
        const SpawnLocation* where = gameObject().GetComponent<SpawnLocation>();
        ui->AddToReward(destroyPoints, where ? where->GetIndex() : 0);
    }
    if (ss::GameObject* canvas = mainCanvas.get()) canvas->SetActive(false);
    transform().SetParent(nullptr, true);
    if (ss::MiniMapMarker* marker = gameObject().GetComponent<ss::MiniMapMarker>())
        marker->Remove(true);
    EnemyRobotMover* mover = shooter->eRM.get();
    if (ss::Animator* anim = mover ? mover->animator.get() : nullptr) {
        anim->SetBool("Shoot", false);
        anim->SetTrigger("Dead");
    }
    if (mover) mover->SetEnabled(false);
    if (ss::NavAgent* nav = shooter->agent.get()) nav->SetEnabled(false);
    SetEnabled(false);
    Invoke("Disable", 2.0f);
    dead_ = true;
    if (ss::GameObject* wreck = destroyedEnemy.get())
        e.Instantiate(*wreck, transform().position(), transform().rotation());
    if (GameManager* gm = GameManager::instance) gm->num -= 1;
    e.Destroy(gameObject());
}

void EnemyFireGroundedRobot::Disable() {
    if (ss::SphereCollider* sphere = gameObject().GetComponent<ss::SphereCollider>())
        sphere->SetEnabled(false);
    engine().Destroy(gameObject(), 1.0f);
}

}  // namespace ss::game
