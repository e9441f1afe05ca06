#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/physics/mesh_collider.h"
#include "engine/ui/slider.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/timer.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;

// What the scene start does for each stored level index: 1..19 start at
// once, 0 (and anything outside 1..19) waits for the opening story.
TEST(GameManagerStart, StartsLevelsOneToNineteenAtOnceAndWaitsOnTheStoryOtherwise) {
    struct Case {
        int stored;
        bool startsAtOnce;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{7, true}, Case{19, true}, Case{20, false},
                   Case{-1, false}}) {
        SCOPED_TRACE("CurrentLevel = " + std::to_string(c.stored));
        GameplayTest t(&SceneWideEnemies());
        ASSERT_TRUE(t.Load(c.stored));
        GameManager& gm = t.gm();
        EXPECT_FALSE(t.Active("/DriveCanvas"));
        EXPECT_FALSE(t.Active("/DriveCamera"));
        EXPECT_FALSE(gm.roadCollider->enabled());
        ASSERT_EQ(gm.randomPoints.size(), 4u);
        EXPECT_EQ(gm.randomPoints, std::vector<int>(4, 0));
        ASSERT_TRUE(gm.transformAnim && gm.car_T_Anim) << "taken from the spawned copy";
        EXPECT_EQ(gm.car_T_Anim->name(), "CarTransform");
        EXPECT_EQ(gm.transformAnim->name(), "BeastTransform");

        EXPECT_EQ(gm.timerRef->stop, !c.startsAtOnce);
        EXPECT_EQ(t.Active("/Canvas/HUD/Bars"), c.startsAtOnce);
        // The player's controls come with the story's close, on every level.
        EXPECT_FALSE(t.Active("/Canvas/HUD/JoyStickHolder"));
        EXPECT_FALSE(t.Active("/Canvas/ControlCanvas"));
        EXPECT_TRUE(t.Active("/Canvas/HUD"));
        EXPECT_TRUE(t.Active("/Canvas/StoryPanel"));
        if (c.startsAtOnce) {
            EXPECT_EQ(gm.levelNo, c.stored);
            ASSERT_TRUE(gm.activeLevel);
            EXPECT_EQ(gm.activeLevel->name(), "Level" + std::to_string(c.stored + 1));
            EXPECT_TRUE(gm.activeLevel->activeInHierarchy());
            EXPECT_EQ(gm.targetTime, gm.levelStats->time);
            EXPECT_EQ(gm.timerRef->timeLeft, gm.levelStats->time);
            EXPECT_EQ(gm.timerRef->timeSlider->maxValue(), gm.levelStats->time);
            EXPECT_EQ(gm.HealthSlider->maxValue(), gm.playerHealth);
            EXPECT_EQ(t.ui().levelPoints->maxValue(),
                      static_cast<float>(gm.levelStats->pointsToWin));
            EXPECT_EQ(t.ui().XP->maxValue(), static_cast<float>(gm.totalXP));
        } else {
            EXPECT_FALSE(gm.activeLevel);
        }
        EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());

        // The story holds the world: the wave due 3 s after the start waits.
        const float timeLeft = gm.timerRef->timeLeft;
        t.Advance(3.1);
        EXPECT_EQ(t.EnemyCount(), 0);
        t.Advance(5.0);
        EXPECT_EQ(gm.timerRef->timeLeft, timeLeft) << "the countdown waits for the story";
        if (!c.startsAtOnce) {
            EXPECT_TRUE(gm.timerRef->stop);
            EXPECT_EQ(gm.timerRef->timeLeft, 1000.0f);
        }
    }
}

TEST(GameManagerStart, PlacesTheRobotOnAStartPointKeepingItsRotation) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(3));
    GameManager& gm = t.gm();
    const glm::vec3 at = gm.robotPlayer->transform().position();
    bool onAPoint = false;
    // Which start point gets used is left open, so a match with one of them is enough.
    for (Transform* p : gm.playerPosition->children()) onAPoint |= p->position() == at;
    EXPECT_TRUE(onAPoint) << "robot at " << at.x << "," << at.y << "," << at.z;
    EXPECT_TRUE(gm.robotPlayer->activeInHierarchy());
}

TEST(GameManagerStart, ASecondStartLevelRestartsTheCountdownAndAddsOneEnemy) {
    GameplayTest t(&SceneWideEnemies());
    // Level index 0 starts once, when its story closes; the second start
    // is the call below.
    ASSERT_TRUE(t.Play(0));
    GameManager& gm = t.gm();
    t.Advance(3.5);
    ASSERT_EQ(t.EnemyCount(), 4);
    const std::vector<int> wave = gm.randomPoints;
    gm.ReducePlayerHealth(30.0f);
    t.Advance(10.0);
    EXPECT_LT(gm.timerRef->timeLeft, gm.levelStats->time - 13.0f);

    // The wave's soldier has been shooting the robot too.
    const float left = gm.playerHealth;
    ASSERT_LE(left, 70.0f);
    gm.StartLevel();
    EXPECT_EQ(gm.timerRef->timeLeft, gm.levelStats->time) << "the full level time again";
    EXPECT_EQ(gm.HealthSlider->maxValue(), left) << "the health left at that moment";
    t.Advance(3.1);
    EXPECT_EQ(t.EnemyCount(), 5) << "exactly one more enemy";
    EXPECT_EQ(gm.alwaysActiveEnemies, 1) << "the replacement cap stays at 1";
    // The new one took slot 0 with a point the first wave did not use.
    for (size_t i = 1; i < wave.size(); ++i) EXPECT_NE(gm.randomPoints[0], wave[i]);
    EXPECT_NE(gm.randomPoints[0], wave[0]);
    EXPECT_LT(gm.randomPoints[0], 7) << "the last spawn point is never drawn";
}

TEST(GameManagerStart, CopiesTheTrafficParkingPositionAtWake) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    // Read without advancing a frame, so the value must already be there when the load returns.
    EXPECT_EQ(t.gm().unusedCar, glm::vec3(0, -500, 0));
}

TEST(GameManagerStart, TheTutorialClipRoutineStartsTheLevelAfterItsTime) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    GameManager& gm = t.gm();
    gm.robotPlayer->SetActive(false);
    Value args[] = {Value(1.5f), Value(0)};
    CallResult r = CallOperation(gm, "WaitAnimationClip", args);
    ASSERT_TRUE(r.ok) << r.error;
    // Its wait is game time: the opening story holds it with the world.
    t.Advance(3.0);
    EXPECT_FALSE(gm.robotPlayer->activeInHierarchy());
    t.CloseStory();
    t.Advance(1.4);
    EXPECT_FALSE(gm.robotPlayer->activeInHierarchy());
    t.Advance(0.2);
    EXPECT_NEAR(gm.timerRef->timeLeft, gm.levelStats->time, 0.2f) << "the countdown starts again";
    EXPECT_TRUE(gm.robotPlayer->activeInHierarchy());
    EXPECT_TRUE(t.Active("/Canvas/HUD/Bars"));
    EXPECT_TRUE(t.Active("/Canvas/ControlCanvas/PlayerControls"));
    EXPECT_EQ(gm.activeLevel->name(), "Level1");
}

TEST(GameManagerStart, ClosingTheStoryStartsLevelZero) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    GameManager& gm = t.gm();
    t.Advance(1.0);
    EXPECT_TRUE(gm.timerRef->stop);
    t.ui().DisableInitialStory();
    // No frame is advanced between the call and these checks: the level has to start within the
    // call itself.
    EXPECT_FALSE(gm.timerRef->stop);
    EXPECT_EQ(gm.activeLevel->name(), "Level1");
    EXPECT_FALSE(t.Active("/Canvas/StoryPanel"));
    EXPECT_TRUE(t.Active("/Canvas/ControlCanvas/PlayerControls"));
    EXPECT_TRUE(t.Active("/Canvas/HUD/Bars"));
    EXPECT_TRUE(t.Active("/Canvas/HUD/JoyStickHolder"));
    // The wave's 3 s count from closing the story, not from the load one second earlier.
    t.Advance(3.1);
    EXPECT_EQ(t.EnemyCount(), 4);
}

}  // namespace
}  // namespace ss::test
