// The shipped soldier's clips: while its "Shoot" pose walks it, the walk
// clip swings its legs and it covers the stand-in's speed once (not twice:
// the animator gives the motion notification, the stand-in no longer does);
// in range it leans into its sights; when the pose ends it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "game/combat/enemy_fire_grounded.h"
#include "game/level/game_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

float SwingDegrees(const Transform& leg) {
    return std::abs(glm::degrees(glm::angle(leg.localRotation())));
}

TEST(SoldierClips, TheWalkClipStridesAtTheStandInsSpeedAndTheSightsFollowTheRange) {
    GameplayTest t;
    t.engine().random().Seed(2);
    ASSERT_TRUE(t.Play(1));
    t.gm().playerHealth = 1000;
    t.Advance(3.2);
    GameObject& soldier = t.Object("/Soldier");
    Animator* anim = soldier.GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    Transform* leg = soldier.transform().Find("LegL");
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(anim->CurrentState(0), "Idle");
    EXPECT_EQ(anim->CurrentState(1), "Easy") << "out of range";

    // The robot steps 40 m in front of it: in range, it walks and aims.
    const glm::vec3 at = soldier.transform().position();
    t.gm().robotPlayer->transform().SetPosition(at + 40.0f * soldier.transform().forward());
    t.Advance(0.5);
    EXPECT_EQ(anim->CurrentState(0), "Walk");
    EXPECT_EQ(anim->CurrentState(1), "Aim");
    const glm::vec3 from = soldier.transform().position();
    float widest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        t.Frames(1);
        widest = std::max(widest, SwingDegrees(*leg));
    }
    const glm::vec3 to = soldier.transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(to.x - from.x, to.z - from.z)), 1.6f, 0.15f);
    EXPECT_GT(widest, 24.0f);
    EXPECT_LT(widest, 29.0f);

    // Its 7 s pose ends: it stands, legs together, still aiming.
    t.Advance(7.0);
    EXPECT_FALSE(anim->GetBool("Shoot"));
    EXPECT_EQ(anim->CurrentState(0), "Idle");
    EXPECT_LT(SwingDegrees(*leg), 1.0f);
    EXPECT_EQ(anim->CurrentState(1), "Aim");
}

}  // namespace
}  // namespace ss::test
