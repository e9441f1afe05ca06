// The shipped tank's clips: each rocket it fires kicks the barrel back into
// the turret and flashes at the muzzle, and the barrel returns before the
// next rocket.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/scene/scene.h"
#include "game/combat/enemy_tank.h"
#include "game/level/game_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

TEST(TankInPlay, EachRocketKicksTheBarrelBackAndFlashes) {
    GameplayTest t;
    t.engine().random().Seed(3);
    ASSERT_TRUE(t.Play(1));
    t.gm().playerHealth = 1000;
    t.Advance(3.1);
    GameObject& tank = t.Object("/Tank");
    ASSERT_NE(tank.GetComponent<game::EnemyTank>(), nullptr);
    Transform* barrel = tank.transform().Find("Turret/Barrel");
    Transform* flash = tank.transform().Find("Turret/Barrel/Flash");
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(flash, nullptr);
    Animator* anim = tank.GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    // In range: 20 m in front of it.
    t.gm().robotPlayer->transform().SetPosition(tank.transform().position() + glm::vec3(0, 0, 20));

    int kicks = 0, flashes = 0;
    bool wasFlashing = false, back = true;
    float deepest = 1.8f;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        t.Frames(1);
        const float z = barrel->localPosition().z;
        deepest = std::min(deepest, z);
        if (back && z < 1.5f) {
            ++kicks;
            back = false;
        } else if (!back && z > 1.79f) {
            back = true;
        }
        const bool flashing = flash->gameObject().activeSelf();
        if (flashing && !wasFlashing) ++flashes;
        wasFlashing = flashing;
    }
    // A rocket every 3 s over 7 s: two or three.
    EXPECT_GE(kicks, 2);
    EXPECT_LE(kicks, 3);
    EXPECT_EQ(flashes, kicks);
    EXPECT_LT(deepest, 1.4f);
    EXPECT_TRUE(back) << "the barrel is out again between rockets";
}

}  // namespace
}  // namespace ss::test
