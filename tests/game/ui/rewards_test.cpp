#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::UIManager;

// Level index 1 of the shipped content has a target of 150; the tests set
// their own targets on the started level.
class Rewards : public ::testing::Test {
  protected:
    void Start(int level, int target) {
        ASSERT_TRUE(t.Play(level));
        t.gm().levelStats->pointsToWin = target;
    }
    GameplayTest t;
};

TEST_F(Rewards, OnlyTheRewardReachingTheTargetSchedulesTheWin) {
    t.store().SetInt("UnlockedLevels", 1);
    t.store().SetInt("LevelPoints", 500);
    Start(1, 100);
    UIManager& ui = t.ui();
    ui.AddToReward(40, 2);
    t.Advance(1.0);
    ui.AddToReward(40, 3);
    // Four seconds is longer than the win delay, so a win wrongly scheduled by either 40-point
    // reward would be showing by now.
    t.Advance(4.0);
    EXPECT_FALSE(t.Active("/Canvas/WinPanel")) << "80 of 100: no win yet";
    ui.AddToReward(30, 4);
    EXPECT_EQ(ui.currentPoints, 110);
    EXPECT_EQ(ui.count, 3);
    // The win is due 3.5 s after the deciding reward: absent at 3.4 s, present at 3.6 s.
    t.Advance(3.4);
    EXPECT_FALSE(t.Active("/Canvas/WinPanel"));
    t.Advance(0.2);
    EXPECT_TRUE(t.Active("/Canvas/WinPanel"));
    // The 500 points stored before the level plus the 110 earned in it.
    EXPECT_EQ(t.store().GetInt("LevelPoints"), 610);
    EXPECT_EQ(t.store().GetInt("UnlockedLevels"), 2) << "the highest unlocked level was won";
    EXPECT_TRUE(t.Object("/Canvas/WinPanel/Next").activeSelf());
    EXPECT_EQ(t.gm().myAudio->lastPlayed(), "win");
    EXPECT_EQ(t.engine().time().timeScale, 0.0f);
}

TEST_F(Rewards, ReplayingAnOlderLevelAddsPointsButUnlocksNothing) {
    t.store().SetInt("UnlockedLevels", 5);
    // Level 2 lies below the stored 5, so winning it must leave the unlocked count alone.
    Start(2, 10);
    t.ui().AddToReward(25);
    t.Advance(3.6);
    ASSERT_TRUE(t.Active("/Canvas/WinPanel"));
    EXPECT_EQ(t.store().GetInt("LevelPoints"), 25);
    EXPECT_EQ(t.store().GetInt("UnlockedLevels"), 5);
}

TEST_F(Rewards, WinningTheLastLevelHidesNextAndUnlocksNothing) {
    t.store().SetInt("UnlockedLevels", 19);
    Start(19, 10);
    // Exactly the target is enough; the points need not exceed it.
    t.ui().AddToReward(10, 1);
    t.Advance(3.6);
    ASSERT_TRUE(t.Active("/Canvas/WinPanel"));
    EXPECT_FALSE(t.Object("/Canvas/WinPanel/Next").activeSelf());
    EXPECT_EQ(t.store().GetInt("UnlockedLevels"), 19);
}

TEST_F(Rewards, DyingAfterTheTargetWasReachedStillWinsAndTheLossNeverShows) {
    Start(1, 50);
    t.ui().AddToReward(60, 1);
    t.Advance(2.0);
    // The death falls 2.0 s after the deciding reward, while the win is still pending. The win
    // shows at 3.5 s and stops the clock before the loss panel is due.
    t.gm().ReducePlayerHealth(500.0f);
    t.Advance(1.6);
    EXPECT_TRUE(t.Active("/Canvas/WinPanel"));
    t.Advance(5.0);
    EXPECT_FALSE(t.Active("/Canvas/LosePanel")) << "held by the frozen time scale";
    EXPECT_EQ(t.gm().myAudio->lastPlayed(), "win");
}

TEST_F(Rewards, TheRewardTextShowsEachRewardForOneAndAHalfSecondsFromTheFirst) {
    Start(1, 1000);
    UIManager& ui = t.ui();
    const Text& label = *ui.inGameRewardTxt->GetComponent<Text>();
    ui.AddToReward(50, 1);
    EXPECT_EQ(label.text, "+ 50");
    EXPECT_TRUE(t.Active("/Canvas/HUD/GeneralUI/RewardText"));
    t.Advance(1.0);
    ui.AddToReward(-20);
    EXPECT_EQ(label.text, "+ -20");
    EXPECT_EQ(ui.currentPoints, 30) << "negative points lower the level's points";
    // At 1.6 s the text is hidden although the second reward is only 0.6 s old: a later reward
    // changes the words but does not postpone the hide call already scheduled.
    t.Advance(0.6);
    EXPECT_FALSE(t.Active("/Canvas/HUD/GeneralUI/RewardText"))
        << "the first reward's hide call runs 1.5 s after it";
    EXPECT_EQ(ui.gainedPTS->text, "30");
    EXPECT_EQ(ui.totalPTS->text, "1000");
    EXPECT_EQ(ui.levelPoints->value(), 30.0f);
}

TEST_F(Rewards, TheBarsShowTheStoredTotals) {
    t.store().SetInt("LevelPoints", 1234);
    t.store().SetInt("RoboStrength", 3);
    Start(1, 100);
    UIManager& ui = t.ui();
    EXPECT_EQ(ui.XP->value(), 1234.0f);
    // The bar runs to 4, one step for each power. Level 1 grants none, so the stored 3 arrives
    // unchanged.
    EXPECT_EQ(ui.powerBar->maxValue(), 4.0f);
    EXPECT_EQ(ui.powerBar->value(), 3.0f);
}

TEST_F(Rewards, ALossStoresNothing) {
    t.store().SetInt("UnlockedLevels", 1);
    Start(1, 100);
    t.ui().AddToReward(40, 1);
    // Called directly, the loss panel shows without any delay, and the 40 points earned are
    // dropped.
    t.ui().GameOverUI(false);
    EXPECT_TRUE(t.Active("/Canvas/LosePanel"));
    EXPECT_EQ(t.store().GetInt("LevelPoints"), 0);
    EXPECT_EQ(t.store().GetInt("UnlockedLevels"), 1);
}

}  // namespace
}  // namespace ss::test
