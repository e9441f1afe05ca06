#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"
#include "game/player/player_shooting_controls.h"
#include "game/player/robot_walk_input.h"
#include "kits/locomotion/walking_character.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::PlayerShootingControls;

constexpr const char* kRobot = "/Players/Robot";

// Dereferences the lookups without a check, so call it only once Load has succeeded and the robot
// exists.
PlayerShootingControls& Controls(GameplayTest& t) {
    return *t.Object(kRobot).GetComponent<PlayerShootingControls>();
}

// Active copies in the scene whose name is `name`.
int CountNamed(Engine& engine, const std::string& name) {
    int n = 0;
    engine.activeScene().ForEachObject([&](GameObject& g) {
        // Copies parked in the pool stay in the scene but are inactive, so counting by name alone
        // would include bullets that have already ended.
        if (g.activeInHierarchy() && g.name() == name) ++n;
    });
    return n;
}

// Heading about +Y in degrees (+X right of +Z).
float HeadingDegrees(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(RobotForm, VerticalWalksAlongTheHeadingAndBacksAwayWithoutTurning) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameObject& robot = t.Object(kRobot);
    ASSERT_NE(robot.GetComponent<game::RobotWalkInput>(), nullptr);
    t.Advance(0.5);
    const glm::vec3 start = robot.transform().position();
    const glm::vec3 heading = robot.transform().forward();
    const float facing = HeadingDegrees(robot.transform());

    t.engine().input().SetAxis("Vertical", 1.0f);
    t.Advance(1.0);
    const glm::vec3 moved = robot.transform().position() - start;
    EXPECT_GT(glm::length(moved), 3.0f);
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(moved.x, 0, moved.z)), heading), 0.999f);
    auto* anim = robot.GetComponent<Animator>();
    EXPECT_FLOAT_EQ(anim->GetFloat("Forward"), 1.0f);

    // Backing away keeps the guns on what is ahead.
    const glm::vec3 before = robot.transform().position();
    t.engine().input().SetAxis("Vertical", -1.0f);
    t.Advance(0.5);
    const glm::vec3 back = robot.transform().position() - before;
    EXPECT_LT(glm::dot(back, heading), -1.5f);
    EXPECT_NEAR(HeadingDegrees(robot.transform()), facing, 0.01f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Forward"), -1.0f);

    // Let go: the robot stops where it is.
    t.engine().input().SetAxis("Vertical", 0.0f);
    t.Advance(0.2);
    const glm::vec3 stopped = robot.transform().position();
    t.Advance(0.5);
    EXPECT_LT(glm::distance(robot.transform().position(), stopped), 0.05f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Forward"), 0.0f);
}

// A tap of a turn key moves the heading a few degrees, holding it turns at
// the content's rate (either way), and a resting stick inside the dead zone
// does nothing; the follow camera ends up behind the new heading.
TEST(RobotForm, TurningIsASteadyRateWithADeadZone) {
    struct Case {
        const char* name;
        float axis;
        int frames;
        float minDegrees, maxDegrees;
    };
    const Case cases[] = {
        {"tap of 2 frames", 1.0f, 2, 0.5f, 6.0f},
        {"hold right 1 s", 1.0f, 60, 115.0f, 125.0f},
        {"hold left 1 s", -1.0f, 60, -125.0f, -115.0f},
        {"half stick 1 s", 0.5f, 60, 40.0f, 65.0f},
        {"stick inside the dead zone", 0.12f, 60, -0.001f, 0.001f},
    };
    for (const Case& c : cases) {
        GameplayTest t;
        ASSERT_TRUE(t.Play(1));
        GameObject& robot = t.Object(kRobot);
        auto* input = robot.GetComponent<game::RobotWalkInput>();
        ASSERT_FLOAT_EQ(input->turnRate, 120.0f) << "the shipped rate";
        t.Advance(0.5);
        const float before = HeadingDegrees(robot.transform());
        const glm::vec3 place = robot.transform().position();
        t.engine().input().SetAxis("Horizontal", c.axis);
        t.Frames(c.frames);
        t.engine().input().SetAxis("Horizontal", 0.0f);
        t.Frames(1);
        float turned = HeadingDegrees(robot.transform()) - before;
        if (turned > 180.0f) turned -= 360.0f;
        if (turned < -180.0f) turned += 360.0f;
        EXPECT_GE(turned, c.minDegrees) << c.name;
        EXPECT_LE(turned, c.maxDegrees) << c.name;
        EXPECT_LT(glm::distance(robot.transform().position(), place), 0.05f)
            << c.name << ": turning alone does not walk";
        if (c.frames == 60 && c.axis == 1.0f) {
            // The camera eases round behind the robot's new heading.
            t.Advance(1.5);
            glm::vec3 look = t.Object("/Main Camera").transform().forward();
            look.y = 0.0f;
            EXPECT_GT(glm::dot(glm::normalize(look), robot.transform().forward()), 0.97f);
        }
    }
}

TEST(RobotForm, TheDeadZoneIsTakenOutOfTheAxisTravel) {
    using game::RobotWalkInput;
    EXPECT_EQ(RobotWalkInput::Shaped(0.1f, 0.15f), 0.0f);
    EXPECT_EQ(RobotWalkInput::Shaped(-0.15f, 0.15f), 0.0f);
    EXPECT_FLOAT_EQ(RobotWalkInput::Shaped(1.0f, 0.15f), 1.0f);
    EXPECT_FLOAT_EQ(RobotWalkInput::Shaped(-1.0f, 0.15f), -1.0f);
    EXPECT_NEAR(RobotWalkInput::Shaped(0.575f, 0.15f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(RobotWalkInput::Shaped(1.5f, 0.15f), 1.0f) << "never past full";
    EXPECT_FLOAT_EQ(RobotWalkInput::Shaped(0.3f, 0.0f), 0.3f);
}

TEST(RobotForm, OneFireBulletCallSpawnsTwoBulletsAtTheMuzzlesAndTwoFlashesThatLastOneSecond) {
    for (bool arg : {true, false}) {
        GameplayTest t;
        ASSERT_TRUE(t.Play(1));
        PlayerShootingControls& p = Controls(t);
        p.FireBullet(arg);
        EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 2) << "argument " << arg;
        EXPECT_EQ(CountNamed(t.engine(), "MuzzleFlash"), 2);
        // Each bullet starts on its own muzzle with the muzzle's rotation.
        int atMuzzle = 0;
        t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (g.name() != "PlayerBullet") return;
            for (const auto& m : p.bullets_spawnPoints)
                if (glm::distance(g.transform().position(), m->position()) < 1e-4f &&
                    glm::dot(g.transform().forward(), m->forward()) > 0.9999f)
                    ++atMuzzle;
        });
        EXPECT_EQ(atMuzzle, 2);

        t.Advance(0.95);
        EXPECT_EQ(CountNamed(t.engine(), "MuzzleFlash"), 2);
        EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 2) << "bullets live by their lifetime";
        t.Advance(0.1);
        EXPECT_EQ(CountNamed(t.engine(), "MuzzleFlash"), 0) << "gone 1 s later";
        EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 2);
        t.Advance(1.0);
        EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 0) << "a 2 s lifetime";
    }
}

TEST(RobotForm, HoldingFireShootsAVolleyAtThePressAndEveryFifthOfASecond) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    // No wave: its soldiers' bullets would share the pool counted below.
    t.gm().alwaysActiveEnemies = 0;
    // Down the avenue along z = 0 from the west edge, where no building or
    // wall ends a bullet before its lifetime does.
    Transform& robot = t.gm().robotPlayer->transform();
    robot.SetPosition({-140, 0, 0});
    robot.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    t.Frames(1);
    auto& pool = t.engine().activeScene().Service<game::SpawnPool>();
    t.engine().input().SetButton("FireBullets", true);
    t.Frames(1);
    EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 2);
    t.Frames(59);  // one second held in all
    EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 10) << "five volleys in the first second";
    t.engine().input().SetButton("FireBullets", false);
    t.Advance(1.0);
    EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 10 - 2 * 0) << "still within their lifetime";
    t.Advance(1.5);
    EXPECT_EQ(CountNamed(t.engine(), "PlayerBullet"), 0);

    // A second burst reuses the parked copies: the pool does not grow.
    const size_t grown = pool.size();
    t.engine().input().SetButton("FireBullets", true);
    t.Advance(1.0);
    t.engine().input().SetButton("FireBullets", false);
    EXPECT_EQ(pool.size(), grown);
}

TEST(RobotForm, FootstepEventsPlayTheRightAndLeftClipsOnTheFootSource) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    PlayerShootingControls& p = Controls(t);
    p.footAudio = {"footstep", "stomp"};
    p.RightFoot();
    EXPECT_EQ(p.myAudio->lastPlayed(), "footstep");
    p.LeftFoot();
    EXPECT_EQ(p.myAudio->lastPlayed(), "stomp");
    p.MuteAudio();
    EXPECT_TRUE(p.myAudio->mute());
    p.UnMute();
    EXPECT_FALSE(p.myAudio->mute());
    p.anim->SetLayerWeight(1, 1.0f);
    p.SetLayerWeight();
    EXPECT_EQ(p.anim->GetLayerWeight(1), 0.0f);
}

TEST(RobotForm, ZeroHealthLeavesTheWreckInTheRobotsPlaceAndSwitchesTheRobotOff) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameObject& robot = t.Object(kRobot);
    t.engine().input().SetAxis("Vertical", 1.0f);
    t.Advance(0.5);
    t.engine().input().SetAxis("Vertical", 0.0f);
    t.Frames(1);
    const glm::vec3 at = robot.transform().position();
    t.gm().playerHealth = 30.0f;
    t.gm().ReducePlayerHealth(30.0f);  // exactly 0 is dead
    EXPECT_EQ(robot.GetComponent<Animator>()->TriggerCount("Death"), 1);
    t.Frames(1);
    EXPECT_FALSE(robot.activeSelf());
    int wrecks = 0;
    t.engine().activeScene().ForEachObject([&](GameObject& g) {
        if (g.name() != "RobotWreck" || !g.activeInHierarchy()) return;
        ++wrecks;
        EXPECT_LT(glm::distance(g.transform().position(), at), 1e-3f);
    });
    EXPECT_EQ(wrecks, 1);
    t.Advance(5.0);
    EXPECT_EQ(CountNamed(t.engine(), "RobotWreck"), 1) << "the wreck stays, made once";
}

}  // namespace
}  // namespace ss::test
