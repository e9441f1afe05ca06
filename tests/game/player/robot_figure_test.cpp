// The robot's figure in the shipped scene: each volley kicks both barrels
// back into the arms and they run out again before the next (0.2 s later),
// whatever the body is doing, a stomp included.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/player/player_shooting_controls.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::PlayerShootingControls;

TEST(RobotFigure, EachVolleyKicksBothBarrelsBackAndTheyRunOutAgain) {
    for (const bool stomping : {false, true}) {
        SCOPED_TRACE(stomping ? "during a stomp" : "standing");
        GameplayTest t;
        ASSERT_TRUE(t.Play(1));
        GameObject& robot = t.Object("/Players/Robot");
        auto* p = robot.GetComponent<PlayerShootingControls>();
        Transform* left = robot.transform().Find("Model/Pelvis/Torso/ShoulderL/BarrelL");
        Transform* right = robot.transform().Find("Model/Pelvis/Torso/ShoulderR/BarrelR");
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        t.Frames(2);
        if (stomping) {
            p->StompAnim();
            t.Advance(0.3);
        }
        EXPECT_NEAR(left->localPosition().z, 1.3f, 1e-3f);
        p->Firing();
        t.Frames(2);
        EXPECT_LT(left->localPosition().z, 1.2f);
        EXPECT_LT(right->localPosition().z, 1.2f);
        t.Advance(0.18);
        EXPECT_NEAR(left->localPosition().z, 1.3f, 1e-3f);
        EXPECT_NEAR(right->localPosition().z, 1.3f, 1e-3f);
    }
}

}  // namespace
}  // namespace ss::test
