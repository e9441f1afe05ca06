// The robot's shots reach what the player aims at in the shipped gameplay
// scene: the guns lock on to the enemy nearest the middle of the screen, a
// held FIRE or the missile key destroys a tank and a robot shooter ahead,
// a struck enemy flashes, its health bar is full from its first frame, and
// a robot shooter that finds the robot turns its gun on it and hurts it.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/input_state.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_fire_grounded_robot.h"
#include "game/combat/enemy_robot_shooter.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/hit_flash.h"
#include "game/level/game_manager.h"
#include "game/player/aim_assist.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

constexpr const char* kRobot = "/Players/Robot";

// Active copies in the scene whose name is `name`.
int CountNamed(Engine& engine, const std::string& name) {
    int n = 0;
    engine.activeScene().ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.name() == name) ++n;
    });
    return n;
}

// The robot's heading on the ground.
glm::vec3 Heading(GameObject& robot) {
    glm::vec3 f = robot.transform().forward();
    f.y = 0.0f;
    return glm::normalize(f);
}

// A point `distance` metres from the robot, `degrees` to the right of its
// heading, on the ground.
glm::vec3 Ahead(GameObject& robot, float distance, float degrees) {
    const glm::vec3 h = Heading(robot);
    const glm::vec3 turned = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * h;
    glm::vec3 p = robot.transform().position() + turned * distance;
    p.y = 0.0f;
    return p;
}

GameObject& Spawn(GameplayTest& t, const char* name, glm::vec3 at) {
    GameObject* templ = t.engine().activeScene().FindTemplate(name);
    EXPECT_NE(templ, nullptr) << name;
    GameObject& copy = t.engine().Instantiate(*templ, at, glm::quat(1, 0, 0, 0));
    t.engine().RunPendingStarts();
    return copy;
}

// Level index 1 starts at once; its first wave comes 3 s later, at spawn
// points 60 m and more away. The tests finish their business before then
// or far off the robot's heading.
class HitsLand : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(t.Play(1));
        t.Frames(1);
    }
    GameObject& robot() { return t.Object(kRobot); }
    game::AimAssist& aim() { return *robot().GetComponent<game::AimAssist>(); }
    void Hold(const char* button, double seconds) {
        t.engine().input().SetButton(button, true);
        t.Advance(seconds);
        t.engine().input().SetButton(button, false);
        t.Frames(1);
    }
    GameplayTest t;
};

TEST_F(HitsLand, TheGunsLockOnTheEnemyNearestTheMiddleOfTheScreenWithinTheCone) {
    struct Placed {
        float distance, degrees;
    };
    struct Case {
        const char* name;
        std::vector<Placed> tanks;
        int locked;  // index into tanks, -1: none
    };
    // Placed against the shipped cone, so the table holds whatever width the
    // level's content gives it.
    const float cone = aim().coneAngle;
    ASSERT_GT(cone, 4.0f);
    const Case cases[] = {
        {"straight ahead", {{30, 0}}, 0},
        {"inside the cone", {{30, cone - 3}}, 0},
        {"outside the cone", {{30, cone + 8}}, -1},
        {"beyond the range", {{75, 0}}, -1},
        {"behind the robot", {{30, 180}}, -1},
        {"nearest the middle wins over nearest", {{20, 10}, {50, 2}}, 1},
        {"on one line the nearer wins", {{50, 0}, {25, 0}}, 1},
    };
    for (const Case& c : cases) {
        GameplayTest fresh;
        ASSERT_TRUE(fresh.Play(1));
        fresh.Frames(1);
        GameObject& r = fresh.Object(kRobot);
        std::vector<GameObject*> tanks;
        for (const Placed& p : c.tanks)
            tanks.push_back(&Spawn(fresh, "Tank", Ahead(r, p.distance, p.degrees)));
        fresh.Frames(1);
        auto& a = *r.GetComponent<game::AimAssist>();
        if (c.locked < 0) {
            EXPECT_EQ(a.lockedOn.get(), nullptr) << c.name;
            // Level and parallel along the heading.
            for (const auto& m : a.muzzles)
                EXPECT_GT(glm::dot(m->forward(), Heading(r)), 0.9999f) << c.name;
            continue;
        }
        GameObject* want = tanks[static_cast<size_t>(c.locked)];
        EXPECT_EQ(a.lockedOn.get(), want) << c.name;
        // Every muzzle's line passes the middle of the tank's figure, each
        // gun on its own side of it by the spread.
        const glm::vec3 point = want->transform().TransformPoint({0, 1.3f, 0});
        for (const auto& m : a.muzzles) {
            const glm::vec3 to = point - m->position();
            const float along = glm::dot(to, m->forward());
            const float miss = glm::length(to - m->forward() * along);
            EXPECT_GT(along, 0.0f) << c.name;
            EXPECT_NEAR(miss, a.spread, 0.05f) << c.name;
        }
    }
}

TEST_F(HitsLand, HeldFireDestroysATankAheadWhoseTopIsBelowTheGuns) {
    GameObject& tank = Spawn(t, "Tank", Ahead(robot(), 25, 4));
    const Ref<GameObject> alive(&tank);
    const int points = t.ui().currentPoints;
    Hold("FireBullets", 2.5);
    EXPECT_FALSE(alive) << "10 damage a bullet, 100 health";
    EXPECT_EQ(t.ui().currentPoints, points + 40);
    EXPECT_EQ(CountNamed(t.engine(), "TankWreck"), 1);
}

TEST_F(HitsLand, TheMissileKeyLaunchesAPairAtMostOncePerReloadAndAPairDestroysATank) {
    // A held key: a pair at the press, the next a second later.
    t.engine().input().SetButton("FireMissile", true);
    t.Frames(1);
    EXPECT_EQ(CountNamed(t.engine(), "RobotMissile"), 2);
    EXPECT_EQ(CountNamed(t.engine(), "MissileFlash"), 2);
    t.Frames(58);
    EXPECT_EQ(CountNamed(t.engine(), "RobotMissile"), 2) << "still reloading";
    t.Frames(2);
    EXPECT_EQ(CountNamed(t.engine(), "RobotMissile"), 4);
    t.engine().input().SetButton("FireMissile", false);
    t.Advance(3.5);
    EXPECT_EQ(CountNamed(t.engine(), "RobotMissile"), 0) << "a 3 s lifetime";

    GameObject& tank = Spawn(t, "Tank", Ahead(robot(), 30, -5));
    const Ref<GameObject> alive(&tank);
    t.Frames(1);
    t.engine().input().SetButton("FireMissile", true);
    t.Frames(1);
    t.engine().input().SetButton("FireMissile", false);
    t.Advance(1.0);
    EXPECT_FALSE(alive) << "two missiles of 50";
    EXPECT_GE(CountNamed(t.engine(), "RobotMissileBlast"), 1) << "they blow up where they strike";
}

TEST_F(HitsLand, AMissileDestroysARobotShooterThatHasFoundTheRobotAndFliesThroughSensorVolumes) {
    // 50 m away the robot is outside the shooter's 40 m detection sphere,
    // which the missiles fly through on their way to its body.
    GameObject& shooter = Spawn(t, "RobotShooter", Ahead(robot(), 50, 0));
    const Ref<GameObject> alive(&shooter);
    t.Frames(1);
    ASSERT_EQ(aim().lockedOn.get(), &shooter);
    t.engine().input().SetButton("FireMissile", true);
    t.Frames(1);
    t.engine().input().SetButton("FireMissile", false);
    t.Advance(0.5);  // past the sphere's edge, not yet at the body
    EXPECT_EQ(CountNamed(t.engine(), "RobotMissile"), 2) << "a sensor volume is not a strike";
    t.Advance(0.5);
    EXPECT_TRUE(alive) << "a robot that has found nobody takes no damage";
    EXPECT_EQ(CountNamed(t.engine(), "RobotMissile"), 0);

    // By now it walks its round across the line of fire at 2.5 m/s, and
    // would cross its own width while the pair is in the air: the pair is
    // led to where it will be.
    shooter.GetComponent<game::EnemyRobotShooter>()->isTarget = true;
    t.Advance(0.5);
    const glm::vec3 walking = aim().targetVelocity;
    EXPECT_GT(glm::length(glm::vec2(walking.x, walking.z)), 2.0f);
    t.engine().input().SetButton("FireMissile", true);
    t.Frames(1);
    t.engine().input().SetButton("FireMissile", false);
    t.Advance(1.0);
    EXPECT_FALSE(alive);
}

TEST_F(HitsLand, AStruckEnemyFlashesBrieflyAndItsBarIsFullFromItsFirstFrame) {
    for (const char* name : {"Tank", "RobotShooter"}) {
        GameObject& enemy = Spawn(t, name, Ahead(robot(), 500, 90));
        auto* flash = enemy.GetComponent<game::HitFlash>();
        ASSERT_NE(flash, nullptr) << name;
        Transform* barObject = enemy.transform().Find("HealthBar");
        ASSERT_NE(barObject, nullptr) << name;
        auto* bar = barObject->GetChild(0)->gameObject().GetComponent<Slider>();
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_FLOAT_EQ(bar->value(), 100.0f) << name << ": full at once";
        EXPECT_FLOAT_EQ(bar->maxValue(), 100.0f) << name;

        MeshRenderer* paint = enemy.GetComponentInChildren<MeshRenderer>();
        const glm::vec4 own = paint->emissive;
        if (auto* s = enemy.GetComponent<game::EnemyRobotShooter>()) s->isTarget = true;
        if (auto* tank = enemy.GetComponent<game::EnemyTank>()) tank->ReduceEnemyHealth(10.0f);
        if (auto* robot = enemy.GetComponent<game::EnemyFireGroundedRobot>())
            robot->ReduceEnemyHealth(10.0f);
        EXPECT_EQ(paint->emissive, flash->flashColor) << name;
        EXPECT_FLOAT_EQ(bar->value(), 90.0f) << name;
        t.Advance(0.2);
        EXPECT_EQ(paint->emissive, own) << name << ": its own glow back";
    }
}

TEST_F(HitsLand, AShippedRobotShooterFindsTheRobotTurnsItsGunOnItAndHurtsIt) {
    GameObject& shooter = Spawn(t, "RobotShooter", Ahead(robot(), 22, 30));
    auto* script = shooter.GetComponent<game::EnemyRobotShooter>();
    const float health = t.gm().playerHealth;
    t.Advance(0.2);
    EXPECT_TRUE(script->isTarget) << "the robot is inside its detection sphere";
    ASSERT_NE(script->playerTarget.get(), nullptr);
    EXPECT_EQ(script->playerTarget->gameObject().name(), "AimPoint");
    EXPECT_EQ(robot().transform().GetChild(4), script->playerTarget.get())
        << "child 4 of the robot";
    t.Advance(3.0);
    // Its gun looks at the robot's chest, so its shots (5 each, one every
    // 0.8 s once it stands and shoots) meet the robot.
    Transform* muzzle = script->bulletSpawnPoint.get();
    const glm::vec3 to = script->playerTarget->position() - muzzle->position();
    EXPECT_GT(glm::dot(muzzle->forward(), glm::normalize(to)), 0.999f);
    EXPECT_LT(t.gm().playerHealth, health) << "and its shots land";
}

TEST(HitsLandForms, EveryFormCarriesThePointRobotShootersAimAt) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    Transform& car = t.Object("/Players/PlayerCar").transform();
    ASSERT_GE(car.childCount(), 1);
    EXPECT_GT(car.GetChild(0)->localPosition().y, 0.5f) << "above the car's floor";
    // Child 4 of the robot and of both beast forms ("Rhino" in either slot).
    for (const char* path : {kRobot, "/Players/CrocSlot/Rhino", "/Players/TigerSlot/Rhino"}) {
        Transform& form = t.Object(path).transform();
        ASSERT_GE(form.childCount(), 5) << path;
        EXPECT_EQ(form.GetChild(4)->gameObject().name(), "AimPoint") << path;
        EXPECT_GT(form.GetChild(4)->localPosition().y, 1.0f) << path;
    }
}

}  // namespace
}  // namespace ss::test
