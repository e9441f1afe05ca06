#include <gtest/gtest.h>

#include <glm/geometric.hpp>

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

PlayerShootingControls& Controls(GameplayTest& t) {
    return *t.Object(kRobot).GetComponent<PlayerShootingControls>();
}

// Active copies in the scene whose name is `name`.
int CountNamed(Engine& engine, const std::string& name) {
    int n = 0;
    engine.activeScene().ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.name() == name) ++n;
    });
    return n;
}

TEST(RobotForm, WalksAlongTheCameraForwardOnTheVerticalAxisAndFacesTheMove) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    GameObject& robot = t.Object(kRobot);
    auto* control = robot.GetComponent<game::RobotWalkInput>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->viewCamera.get(), nullptr) << "the main camera is found at start";
    t.Advance(0.5);  // the camera settles behind the robot
    const glm::vec3 start = robot.transform().position();
    glm::vec3 camForward = control->viewCamera->forward();
    camForward.y = 0.0f;
    camForward = glm::normalize(camForward);

    t.engine().input().SetAxis("Vertical", 1.0f);
    t.Advance(1.0);
    const glm::vec3 moved = robot.transform().position() - start;
    EXPECT_GT(glm::length(moved), 3.0f);
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(moved.x, 0, moved.z)), camForward), 0.95f);
    EXPECT_GT(glm::dot(robot.transform().forward(), camForward), 0.95f) << "faces the move";
    auto* anim = robot.GetComponent<Animator>();
    EXPECT_FLOAT_EQ(anim->GetFloat("Forward"), 1.0f);

    // Let go: the robot stops where it is.
    t.engine().input().SetAxis("Vertical", 0.0f);
    t.Advance(0.2);
    const glm::vec3 stopped = robot.transform().position();
    t.Advance(0.5);
    EXPECT_LT(glm::distance(robot.transform().position(), stopped), 0.05f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Forward"), 0.0f);
}

TEST(RobotForm, TheMoveVectorIsWorldRelativeWithoutACamera) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    auto* control = t.Object(kRobot).GetComponent<game::RobotWalkInput>();
    control->viewCamera = nullptr;
    t.engine().input().SetAxis("Horizontal", 1.0f);
    t.engine().input().SetAxis("Vertical", 1.0f);
    t.Frames(3);
    EXPECT_EQ(control->move, glm::vec3(1, 0, 1)) << "not normalised: length sqrt 2";
    EXPECT_FALSE(control->jump);
}

TEST(RobotForm, OneFireBulletCallSpawnsTwoBulletsAtTheMuzzlesAndTwoFlashesThatLastOneSecond) {
    for (bool arg : {true, false}) {
        GameplayTest t;
        ASSERT_TRUE(t.Load(1));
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
    ASSERT_TRUE(t.Load(1));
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
    ASSERT_TRUE(t.Load(1));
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
    ASSERT_TRUE(t.Load(1));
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
