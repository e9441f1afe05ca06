// Kill volumes: the row each tag takes on contact, the foot trigger, and a
// soldier killed on its second touch; a soldier walking into the robot's
// kill volume through the physics.
#include "game/combat/destroy.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/enemy_walk_animation.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/ui/ui_manager.h"
#include "tests/game/combat/combat_test_helpers.h"
#include "tests/game/combat/enemy_test_helpers.h"

namespace ss::test {
namespace {

using game::Destroy;
using game::EnemyFireGrounded;

class KillVolume : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StandInsRegistered());
        level.gm->playerHealth = 500.0f;
        volume = &level.scene().CreateObject("Volume").AddComponent<Destroy>();
        level.engine.RunPendingStarts();
    }

    GameObject& Tagged(const char* tag) {
        GameObject& g = level.scene().CreateObject(tag);
        g.SetTag(tag);
        return g;
    }

    EnemyFireGrounded& MakeSoldier(float health, bool start = true) {
        GameObject& g = Tagged("Enemy");
        g.transform().SetPosition({0, 0, -300});
        auto& s = g.AddComponent<EnemyFireGrounded>();
        s.enemyHealth = health;
        s.destroyPoints = 20;
        s.bullet = &level.scene().CreateTemplate("Shot");
        g.AddComponent<game::SpawnLocation>().SetIndex(2);
        if (start) level.engine.RunPendingStarts();
        return s;
    }

    void Touch(GameObject& other) {
        Collision c;
        c.gameObject = &other;
        volume->OnCollisionEnter(c);
    }

    EnemyLevel level;
    Destroy* volume = nullptr;
};

TEST_F(KillVolume, EachTagTakesItsRowOnContact) {
    EnemyFireGrounded& soldier = MakeSoldier(500.0f);
    GameObject& robotRoot = Tagged("Enemy");  // an "Enemy" without the soldier's script
    auto& robot = robotRoot.AddComponent<EnemyRobotStandIn>();
    GameObject& car = Tagged("Car");
    auto& carDamage = car.AddComponent<CarStandIn>();
    GameObject& newCar = Tagged("TrafficCar");
    auto& newCarDamage = newCar.AddComponent<CarNewStandIn>();
    GameObject& tankObject = Tagged("EnemyTank");
    auto& tank = tankObject.AddComponent<game::EnemyTank>();
    tank.tankHealth = 500.0f;
    log::Capture quiet;  // a bare tank says that it has no paint for its wreck
    GameObject& civilian = Tagged("Civilian");
    auto& walker = civilian.AddComponent<CivilianStandIn>();
    GameObject& player = Tagged("Player");
    GameObject& plain = Tagged("Untagged");
    level.engine.RunPendingStarts();

    Touch(soldier.gameObject());
    EXPECT_FLOAT_EQ(soldier.enemyHealth, 400.0f);
    Touch(robotRoot);
    EXPECT_TRUE(robot.hits.empty());
    Touch(car);
    ASSERT_EQ(carDamage.hits.size(), 1u);
    EXPECT_FLOAT_EQ(carDamage.hits[0], 100.0f);
    Touch(newCar);
    EXPECT_TRUE(newCarDamage.hits.empty()) << "only \"Car\" cars";
    Touch(tankObject);
    EXPECT_FLOAT_EQ(tank.tankHealth, 400.0f);
    Touch(civilian);
    EXPECT_EQ(walker.notified, 1);
    Touch(player);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 380.0f);
    Touch(plain);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 380.0f);
    // Never used up: the same contact again applies its row again.
    Touch(player);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 260.0f);
}

TEST_F(KillVolume, OnlyAFootEnteringItsTriggerCostsThePlayer) {
    GameObject& foot = Tagged("foot");
    auto& footBox = foot.AddComponent<BoxCollider>();
    GameObject& body = Tagged("Player");
    auto& bodyBox = body.AddComponent<BoxCollider>();
    volume->OnTriggerEnter(bodyBox);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 500.0f);
    volume->OnTriggerEnter(footBox);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 380.0f);
}

TEST_F(KillVolume, ASoldierWith150HealthDiesOnTheSecondContact) {
    EnemyFireGrounded& soldier = MakeSoldier(150.0f);
    Touch(soldier.gameObject());
    EXPECT_FALSE(soldier.dead());
    EXPECT_EQ(level.ui->currentPoints, 0);
    Touch(soldier.gameObject());
    EXPECT_TRUE(soldier.dead());
    EXPECT_EQ(level.ui->currentPoints, 20);
    Touch(soldier.gameObject());
    EXPECT_EQ(level.ui->currentPoints, 20) << "one report per soldier";
}

// The shipped arrangement: the robot's body (a character mover) carries the
// kill volume, and a soldier walking into it is crushed.
TEST_F(KillVolume, ASoldierWalkingIntoTheRobotIsCrushed) {
    GameObject& floor = level.scene().CreateObject("Floor");
    floor.transform().SetPosition({0, -1, 0});
    floor.AddComponent<BoxCollider>().SetSize({200, 2, 200});

    GameObject& robot = *level.player;
    robot.transform().SetPosition({0, 0, 8});
    robot.SetActive(false);
    auto& mover = robot.AddComponent<CharacterMover>();
    mover.SetRadius(1.0f);
    mover.SetHeight(4.0f);
    mover.SetCenter({0, 2, 0});
    robot.AddComponent<Destroy>();
    robot.SetActive(true);

    EnemyFireGrounded& soldier = MakeSoldier(100.0f, false);
    GameObject& g = soldier.gameObject();
    g.transform().SetPosition({0, 0, 0});
    g.AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
    auto& capsule = g.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    auto& anim = g.AddComponent<Animator>();
    auto& gait = g.AddComponent<game::EnemyWalkAnimation>();
    gait.animator = &anim;
    gait.walkSpeed = 2.0f;
    soldier.maxRange = 400.0f;
    level.engine.RunPendingStarts();

    Ref<GameObject> alive = &g;
    level.Advance(2.0);
    EXPECT_FALSE(soldier.dead()) << "still walking";
    level.Advance(3.0);
    EXPECT_TRUE(soldier.dead());
    EXPECT_EQ(level.ui->currentPoints, 20);
    EXPECT_FLOAT_EQ(level.gm->playerHealth, 500.0f) << "the robot is not hurt by its own body";
    level.Advance(2.1);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace ss::test
