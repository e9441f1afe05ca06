#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "game/player/shake_object.h"
#include "game/register_game_types.h"
#include "kits/camera/follow_camera.h"
#include "kits/register_kit_types.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::ShakeObject;

TEST(ShakeObject, JoltsInTheXYPlaneForTheDurationThenStays) {
    game::RegisterGameTypes();
    Engine engine;
    GameObject& cam = engine.activeScene().CreateObject("Main Camera");
    cam.transform().SetPosition({1, 2, 3});
    auto& shake = cam.AddComponent<ShakeObject>();
    engine.Frame(kFrame);  // defaults: one frame of amount 0, then idle
    EXPECT_EQ(cam.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_LT(shake.shakeTimer, 0.0f);

    shake.ShakeCamera(2.0f, 0.5f);
    int moved = 0;
    // Forty frames outlast the half second, so the count below measures where the jolts stop and
    // not where the loop stops.
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 before = cam.transform().position();
        engine.Frame(kFrame);
        const glm::vec3 step = cam.transform().position() - before;
        EXPECT_EQ(cam.transform().position().z, 3.0f) << "z is never touched";
        // The amount caps the length of one frame's offset in the plane, not the total drift,
        // which is why each step is measured from the position just before it.
        EXPECT_LE(glm::length(glm::vec2(step.x, step.y)), 2.0f + 1e-5f);
        moved += glm::length(step) > 0.0f;
    }
    // 0.5 s at 1/60: frames start with 0.5, 0.483, ... while >= 0.
    EXPECT_GE(moved, 29);
    EXPECT_LE(moved, 31);
    const glm::vec3 rest = cam.transform().position();
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_EQ(cam.transform().position(), rest) << "offsets are not undone by the shake";
}

TEST(ShakeObject, ATimerLandingOnZeroRunsOneMoreFrameAndPauseFreezesTheTimer) {
    game::RegisterGameTypes();
    Engine engine;
    GameObject& cam = engine.activeScene().CreateObject("Main Camera");
    auto& shake = cam.AddComponent<ShakeObject>();
    engine.Frame(kFrame);
    // With a duration of 0 the first frame still passes the not-below-zero test and then makes the
    // timer negative, so the second frame must leave the camera still.
    shake.ShakeCamera(1.0f, 0.0f);
    engine.Frame(kFrame);
    EXPECT_NE(cam.transform().position(), glm::vec3(0)) << "a timer of exactly 0 still shakes";
    const glm::vec3 after = cam.transform().position();
    engine.Frame(kFrame);
    EXPECT_EQ(cam.transform().position(), after);

    shake.ShakeCamera(1.0f, 0.1f);
    // Scaled frame time is now 0, so the timer stays at 0.1 and never runs out, and the jolts go
    // on for as long as the pause lasts.
    engine.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(shake.shakeTimer, 0.1f) << "no frame time while paused";
    EXPECT_NE(cam.transform().position(), after) << "the paused frames still jolt";
}

TEST(ShakeObject, TheFollowCameraBringsTheShakenCameraBackInTheGameplayScene) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    GameObject& cam = t.Object("/Main Camera");
    auto* shake = cam.GetComponent<ShakeObject>();
    ASSERT_NE(shake, nullptr);
    t.Advance(2.0);
    const glm::vec3 settled = cam.transform().position();
    shake->ShakeCamera(2.0f, 0.5f);
    t.Frames(10);
    EXPECT_GT(glm::distance(cam.transform().position(), settled), 0.05f);
    t.Advance(3.0);
    EXPECT_LT(glm::distance(cam.transform().position(), settled), 0.05f);
}

}  // namespace
}  // namespace ss::test
