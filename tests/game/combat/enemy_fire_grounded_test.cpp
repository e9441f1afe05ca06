// The ground soldier on a hand-built level: squared range, volleys from its
// muzzles, the shooting pose, walking at the controller's pace, its bullets
// hurting the player's body and head, and its death and replacement.
#include "game/combat/enemy_fire_grounded.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_bullet.h"
#include "game/combat/enemy_walk_animation.h"
#include "game/combat/projectile_flight.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "kits/minimap/mini_map_marker.h"
#include "tests/game/combat/enemy_test_helpers.h"

namespace ss::test {
namespace {

using game::EnemyFireGrounded;

constexpr double kFrame = 1.0 / 60.0;

class Soldier : public ::testing::Test {
  protected:
    void SetUp() override {
        Scene& s = level.scene();
        shot = &s.CreateTemplate("Shot");

        root = &s.CreateObject("Soldier");
        root->SetActive(false);
        root->SetTag("Enemy");
        spark = &s.CreateObject("Spark", &root->transform());
        spark->SetTag("SparkEffect");
        spark->SetActive(false);
        canvas = &s.CreateObject("Bar", &root->transform());
        canvas->transform().SetLocalPosition({0, 2.4f, 0});
        slider = &canvas->AddComponent<Slider>();
        slider->SetMaxValue(150.0f);
        slider->SetValue(150.0f);
        leg = &s.CreateObject("Leg", &root->transform());
        auto& legBody = leg->AddComponent<Rigidbody>();
        legBody.SetIsKinematic(true);
        legBox = &leg->AddComponent<BoxCollider>();
        legBox->SetEnabled(false);
        muzzle = &s.CreateObject("Muzzle", &root->transform());
        muzzle->transform().SetLocalPosition({0, 1.4f, 0.8f});
        second = &s.CreateObject("Muzzle2", &root->transform());
        second->transform().SetLocalPosition({0.3f, 1.4f, 0.8f});

        auto& body = root->AddComponent<Rigidbody>();
        body.SetMass(80.0f);
        body.SetIsKinematic(true);
        root->AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
        root->AddComponent<game::SpawnLocation>().SetIndex(3);
        marker = &root->AddComponent<MiniMapMarker>();
        anim = &root->AddComponent<Animator>();
        soldier = &root->AddComponent<EnemyFireGrounded>();
        soldier->bullet = shot;
        soldier->bulletSpawnLocation.emplace_back(&muzzle->transform());
        soldier->fireRate = 0.5f;
        soldier->fireRateSound = 0.5f;
        soldier->maxRange = 400.0f;
        soldier->enemyHealth = 150.0f;
        soldier->mainCanvas = canvas;
        soldier->healthSlider = slider;
        soldier->destroyPoints = 20;
        soldier->aimHeight = 2.0f;
    }

    void Begin() {
        root->SetActive(true);
        level.engine.RunPendingStarts();
    }

    int Shots() {
        int n = 0;
        level.scene().ForEachObject([&](GameObject& g) {
            if (g.name() == "Shot" && g.activeInHierarchy()) ++n;
        });
        return n;
    }

    void PlacePlayer(glm::vec3 at) { level.player->transform().SetPosition(at); }

    EnemyLevel level;
    GameObject* shot = nullptr;
    GameObject* root = nullptr;
    GameObject* spark = nullptr;
    GameObject* canvas = nullptr;
    GameObject* leg = nullptr;
    BoxCollider* legBox = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* second = nullptr;
    Slider* slider = nullptr;
    MiniMapMarker* marker = nullptr;
    Animator* anim = nullptr;
    EnemyFireGrounded* soldier = nullptr;
};

TEST_F(Soldier, FiresOnlyWhileTheSquaredDistanceIsBelowMaxRange) {
    struct Case {
        glm::vec3 player;
        bool fires;
    };
    // maxRange 400 is 20 units once squared.
    const Case cases[] = {{{0, 0, 19}, true},  {{-19, 0, 0}, true}, {{0, 0, 21}, false},
                          {{21, 0, 0}, false}, {{12, 0, 15}, true}, {{14, 0, 15}, false}};
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player.x << "," << c.player.z);
        PlacePlayer(c.player);
        level.Advance(0.6);
        const int before = Shots();
        level.Advance(0.5);
        EXPECT_EQ(soldier->isInRange(), c.fires);
        EXPECT_EQ(anim->GetBool("Fire"), c.fires);
        if (c.fires) {
            EXPECT_GT(Shots(), before);
            // Faces the player about the vertical only.
            const glm::vec3 flat = glm::normalize(glm::vec3(c.player.x, 0, c.player.z));
            EXPECT_GT(glm::dot(root->transform().forward(), flat), 0.999f);
            EXPECT_NEAR(root->transform().forward().y, 0.0f, 1e-5f);
        } else {
            EXPECT_EQ(Shots(), before) << "no volley out of range";
        }
        PlacePlayer({0, 0, 500});
        level.Advance(3.5);
    }
}

TEST_F(Soldier, AVolleyIsOneBulletPerMuzzleInOneFrameAimedAtTheTargetsChest) {
    soldier->bulletSpawnLocation.emplace_back(&second->transform());
    PlacePlayer({0, 0, 15});
    Begin();
    level.Advance(kFrame);
    EXPECT_EQ(Shots(), 2);
    const glm::vec3 chest(0, 2, 15);
    for (GameObject* m : {muzzle, second}) {
        const glm::vec3 to = glm::normalize(chest - m->transform().position());
        EXPECT_GT(glm::dot(m->transform().forward(), to), 0.9999f) << m->name();
    }
    // Every 0.5 s after that, both muzzles again.
    level.Advance(0.5);
    EXPECT_EQ(Shots(), 4);
}

TEST_F(Soldier, WithoutMuzzlesItNeverShootsButKeepsItsRate) {
    soldier->bulletSpawnLocation.clear();
    PlacePlayer({0, 0, 10});
    Begin();
    level.Advance(2 * kFrame);
    const double first = soldier->nextFireTime();
    EXPECT_NEAR(first, kFrame + 0.5, 1e-6);
    level.Advance(1.0);
    EXPECT_EQ(Shots(), 0);
    EXPECT_GT(soldier->nextFireTime(), first + 0.9);
}

TEST_F(Soldier, TheShootingPoseComesBackOnTheFirstFrameBackInRange) {
    PlacePlayer({0, 0, 10});
    Begin();
    level.Advance(kFrame);
    EXPECT_TRUE(anim->GetBool("Shoot"));
    // Cleared once, 7 s after the soldier's start, though still in range.
    level.Advance(6.9);
    EXPECT_TRUE(anim->GetBool("Shoot"));
    level.Advance(0.2);
    EXPECT_FALSE(anim->GetBool("Shoot"));
    level.Advance(1.0);
    EXPECT_FALSE(anim->GetBool("Shoot")) << "in range all along: not set again";
    // Out of range, then back: set again on the first frame back.
    PlacePlayer({0, 0, 50});
    level.Advance(kFrame);
    EXPECT_FALSE(anim->GetBool("Fire"));
    PlacePlayer({0, 0, 10});
    level.Advance(kFrame);
    EXPECT_TRUE(anim->GetBool("Shoot"));
}

TEST_F(Soldier, WalksStraightAheadAtTheControllersPaceWhileShooting) {
    auto& gait = root->AddComponent<game::EnemyWalkAnimation>();
    gait.animator = anim;
    gait.walkSpeed = 1.5f;
    gait.legs.emplace_back(&leg->transform());
    PlacePlayer({0, 0, 15});
    Begin();
    level.Advance(2.0);
    const float walked = root->transform().position().z;
    EXPECT_NEAR(walked, 3.0f, 0.1f);
    EXPECT_NEAR(root->transform().position().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(anim->GetFloat("WalkSpeed"), 1.5f);
    // The shooting pose ends at 7 s: the soldier stands and fires on.
    level.Advance(6.0);
    const glm::vec3 stood = root->transform().position();
    level.Advance(1.0);
    EXPECT_FLOAT_EQ(anim->GetFloat("WalkSpeed"), 0.0f);
    EXPECT_LT(glm::distance(root->transform().position(), stood), 1e-4f);
    EXPECT_TRUE(soldier->isInRange());
}

TEST_F(Soldier, DeathReportsOnceFallsApartAndIsReplacedAtItsSpawnPoint) {
    PlacePlayer({0, 0, 200});
    Begin();
    Ref<GameObject> alive = root;
    soldier->ReduceEnemyHealth(100.0f);
    EXPECT_FLOAT_EQ(slider->value(), 50.0f);
    EXPECT_FALSE(soldier->dead());
    EXPECT_EQ(level.ui->currentPoints, 0);

    soldier->ReduceEnemyHealth(60.0f);
    EXPECT_TRUE(soldier->dead());
    EXPECT_EQ(level.ui->currentPoints, 20);
    EXPECT_TRUE(marker->removed);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(anim->TriggerCount("Dead"), 1);
    EXPECT_FALSE(leg->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(legBox->enabled());
    EXPECT_FALSE(root->GetComponent<CapsuleCollider>()->enabled());

    // Further damage moves the bar but reports nothing.
    soldier->ReduceEnemyHealth(500.0f);
    EXPECT_EQ(level.ui->currentPoints, 20);
    EXPECT_FLOAT_EQ(soldier->enemyHealth, -510.0f);

    level.Advance(kFrame);
    EXPECT_EQ(root->GetComponent<Rigidbody>(), nullptr);
    // No more volleys from the dead.
    PlacePlayer({0, 0, 10});
    level.Advance(1.8);
    EXPECT_TRUE(alive);
    EXPECT_EQ(Shots(), 0);
    level.Advance(0.3);
    EXPECT_FALSE(alive);

    // 7 s after the kill, a replacement at spawn point 3.
    level.Advance(5.0);
    EXPECT_EQ(level.ReplacementIndices(), std::vector<int>{3});
}

TEST_F(Soldier, DeathWithoutTheSparkEffectPlaysTheDeathClipInstead) {
    spark->SetTag("Untagged");
    PlacePlayer({0, 0, 200});
    Begin();
    soldier->ReduceEnemyHealth(150.0f);
    EXPECT_TRUE(soldier->dead());
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(anim->TriggerCount("Dead"), 1);
    EXPECT_TRUE(leg->GetComponent<Rigidbody>()->isKinematic());
}

// The soldier's bullets against a player with a body and a head collider.
class SoldierBullets : public Soldier {
  protected:
    void SetUp() override {
        Soldier::SetUp();
        shot->AddComponent<Rigidbody>().SetUseGravity(false);
        auto& sphere = shot->AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.1f);
        auto& flight = shot->AddComponent<game::ProjectileFlight>();
        flight.Speed = 40.0f;
        flight.Lifetime = 3.0f;
        shot->AddComponent<game::EnemyBullet>();

        auto& body = level.player->AddComponent<BoxCollider>();
        body.SetSize({2, 2, 2});
        body.SetCenter({0, 1, 0});
        head = &level.scene().CreateObject("Head", &level.player->transform());
        head->SetTag("head");
        head->transform().SetLocalPosition({0, 6, 0});
        head->AddComponent<BoxCollider>().SetSize({2, 2, 2});
        other = &level.scene().CreateObject("Sensor");
        other->AddComponent<SphereCollider>().SetIsTrigger(true);
        other->transform().SetPosition({0, 500, 0});
    }
    GameObject* head = nullptr;
    GameObject* other = nullptr;
};

TEST_F(SoldierBullets, ABulletCostsOneOnTheBodyFiveOnTheHeadAndNothingElsewhere) {
    struct Case {
        const char* what;
        float aimHeight;
        bool sensor;
        float cost;
    };
    const Case cases[] = {{"body", 1.0f, false, 1.0f},
                          {"head", 6.0f, false, 5.0f},
                          {"other trigger", 1.0f, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.gm->playerHealth = 100.0f;
        soldier->aimHeight = c.aimHeight;
        soldier->bulletSpawnLocation.clear();
        soldier->bulletSpawnLocation.emplace_back(&muzzle->transform());
        // A sensor across the line of fire, in front of the player.
        other->transform().SetPosition(c.sensor ? glm::vec3(0, 1.2f, 7) : glm::vec3(0, 500, 0));
        PlacePlayer({0, 0, 15});
        if (!root->activeSelf()) Begin();
        level.Advance(2 * kFrame);
        ASSERT_EQ(Shots(), 1);
        // Out of range so that only this bullet flies; 15 m at 40 m/s.
        PlacePlayer({0, 0, 15.001f});
        soldier->maxRange = 0.0f;
        level.Advance(0.5);
        EXPECT_EQ(Shots(), 0) << "hidden at its first entry";
        EXPECT_FLOAT_EQ(level.gm->playerHealth, 100.0f - c.cost);
        if (c.cost > 0.0f) {
            // The hit carries where it came from: the muzzle it left.
            const auto& hit = level.gm->lastHit();
            EXPECT_TRUE(hit.hasSource);
            EXPECT_LT(glm::distance(hit.from, muzzle->transform().position()), 0.8f);
        }
        soldier->maxRange = 400.0f;
        level.Advance(1.0);
    }
    // Every bullet went back to the pool.
    auto& pool = level.scene().Service<game::SpawnPool>();
    EXPECT_EQ(pool.parked(), pool.size());
}

TEST_F(SoldierBullets, ABulletThatHitsNothingEndsAfterItsLifetime) {
    level.gm->playerHealth = 100.0f;
    PlacePlayer({0, 0, 15});
    Begin();
    level.Advance(2 * kFrame);
    ASSERT_EQ(Shots(), 1);
    // The player steps away: the bullet flies on into the open.
    level.player->transform().SetPosition({0, 0, 200});
    soldier->maxRange = 0.0f;
    for (auto* c : {level.player->GetComponent<BoxCollider>(), head->GetComponent<BoxCollider>()})
        c->SetEnabled(false);
    level.Advance(2.9);
    EXPECT_EQ(Shots(), 1);
    level.Advance(0.2);
    EXPECT_EQ(Shots(), 0);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 100.0f);
}

}  // namespace
}  // namespace ss::test
