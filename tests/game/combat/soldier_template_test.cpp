// The shipped soldier in the gameplay scene: its figure, collider, bar and
// wiring; it shoots the robot; one that falls out of the world is killed by
// the floor below the districts; the enemies' blasts end on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_bullet.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_walk_animation.h"
#include "game/combat/projectile_flight.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::EnemyFireGrounded;

void EachPart(Transform& t, const std::function<void(GameObject&)>& visit) {
    visit(t.gameObject());
    for (Transform* c : t.children()) EachPart(*c, visit);
}

GameObject& Spawn(GameplayTest& t, const char* name, glm::vec3 at) {
    GameObject* templ = t.engine().activeScene().FindTemplate(name);
    EXPECT_NE(templ, nullptr) << name;
    GameObject& copy = t.engine().Instantiate(*templ, at, glm::quat(1, 0, 0, 0));
    t.engine().RunPendingStarts();
    return copy;
}

TEST(SoldierTemplate, IsTheFirstEnemyAndAFigureItsColliderCovers) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    ASSERT_FALSE(t.gm().enemies.empty());
    EXPECT_EQ(t.gm().enemies[0]->gameObject().name(), "Soldier");

    GameObject& s = Spawn(t, "Soldier", {400, 0, 400});
    EXPECT_TRUE(s.CompareTag("Enemy"));
    EXPECT_NE(s.GetComponent<game::SpawnLocation>(), nullptr);
    EXPECT_NE(s.GetComponent<MiniMapMarker>(), nullptr);
    EXPECT_NE(s.GetComponent<Animator>(), nullptr);
    EXPECT_NE(s.GetComponent<game::EnemyWalkAnimation>(), nullptr);
    auto* soldier = s.GetComponent<EnemyFireGrounded>();
    ASSERT_NE(soldier, nullptr);
    Transform* spark = s.transform().GetChild(0);
    EXPECT_TRUE(spark->gameObject().CompareTag("SparkEffect"));
    EXPECT_FALSE(spark->gameObject().activeSelf());

    // The bar is full from the first frame.
    ASSERT_TRUE(soldier->healthSlider && soldier->mainCanvas);
    EXPECT_FLOAT_EQ(soldier->healthSlider->maxValue(), soldier->enemyHealth);
    EXPECT_FLOAT_EQ(soldier->healthSlider->value(), soldier->enemyHealth);
    EXPECT_FALSE(soldier->mainCanvas->GetComponent<Canvas>()->overlay());

    // Every drawn part lies inside the capsule's height, and the muzzle
    // outside its radius (a shot never ends on its own soldier).
    auto* capsule = s.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    const float scale = s.transform().lossyScale().y;
    const float top = (capsule->center().y + capsule->height() / 2) * scale;
    const float radius = capsule->radius() * scale;
    float highest = 0.0f;
    int parts = 0;
    EachPart(s.transform(), [&](GameObject& g) {
        auto* r = g.GetComponent<MeshRenderer>();
        if (!r) return;
        ++parts;
        const glm::vec3 c = g.transform().position();
        highest = std::max(highest, c.y + r->size.y * g.transform().lossyScale().y / 2);
        const glm::vec2 flat(c.x - 400, c.z - 400);
        EXPECT_LT(glm::length(flat), radius + 0.8f * scale) << g.name();
    });
    EXPECT_GE(parts, 8) << "legs, body, head, arms, rifle";
    EXPECT_GE(top, highest - 0.05f);
    ASSERT_EQ(soldier->bulletSpawnLocation.size(), 1u);
    const glm::vec3 m = soldier->bulletSpawnLocation[0]->position();
    EXPECT_GT(glm::length(glm::vec2(m.x - 400, m.z - 400)), radius + 0.2f);

    GameObject* bullet = soldier->bullet.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet->GetComponent<game::EnemyBullet>(), nullptr);
    EXPECT_NE(bullet->GetComponent<game::ProjectileFlight>(), nullptr);
    auto* sphere = bullet->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
}

TEST(SoldierTemplate, ShootsTheRobotThroughTheLevelManager) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameObject& robot = *t.gm().robotPlayer;
    const glm::vec3 at = robot.transform().position();
    const float health = t.gm().playerHealth;
    // 20 m in front of the robot, facing away.
    Spawn(t, "Soldier", at + glm::vec3(0, 0, 20));
    t.Advance(3.0);
    EXPECT_LT(t.gm().playerHealth, health - 2.0f);
    EXPECT_GT(t.gm().playerHealth, health - 8.0f) << "about one per 1 s volley";
}

TEST(SoldierTemplate, OneThatFallsOutOfTheWorldDiesOnTheFloorBelow) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    const int points = t.ui().currentPoints;
    GameObject& s = Spawn(t, "Soldier", {700, -20, 700});
    Ref<GameObject> alive = &s;
    auto* soldier = s.GetComponent<EnemyFireGrounded>();
    t.Advance(3.0);
    EXPECT_TRUE(soldier->dead());
    EXPECT_EQ(t.ui().currentPoints, points + soldier->destroyPoints);
    t.Advance(2.1);
    EXPECT_FALSE(alive);
}

TEST(SoldierTemplate, EnemyBlastsEndOnTheirOwn) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    Ref<GameObject> blast = &Spawn(t, "EnemyBlast", {400, 0, 400});
    t.Advance(1.4);
    EXPECT_TRUE(blast);
    t.Advance(0.2);
    EXPECT_FALSE(blast);
}

}  // namespace
}  // namespace ss::test
