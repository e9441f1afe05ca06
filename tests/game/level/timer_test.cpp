#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::Timer;

TEST(Timer, ShowsMinutesAndSecondsAsTwoDigitsAndDrivesTheSlider) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));  // the countdown is driven by hand below
    Timer& timer = *t.gm().timerRef;
    timer.StartTimer(90.0f);
    EXPECT_EQ(timer.timeSlider->maxValue(), 90.0f);
    EXPECT_EQ(timer.totalTime, 90.0f);
    // Long enough for every case below to stay inside the slider's range.
    timer.StartTimer(1000.0f);

    struct Case {
        float timeLeft;
        const char* minuteText;
        const char* secondsText;
    };
    for (Case c : {Case{60.02f, "01", "00"}, Case{59.52f, "00", "59"}, Case{727.3f, "12", "07"},
                   Case{244.0f, "04", "03"}}) {
        SCOPED_TRACE(c.timeLeft);
        timer.timeLeft = c.timeLeft;
        t.Frames(1);
        EXPECT_EQ(timer.minuteText, c.minuteText);
        EXPECT_EQ(timer.secondsText, c.secondsText);
        EXPECT_FLOAT_EQ(timer.timeSlider->value(), timer.timeLeft);
    }
}

TEST(Timer, RunningOutShowsTheLosePanelExactlyOnce) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    Timer& timer = *t.gm().timerRef;
    timer.StartTimer(1.0f);
    t.Frames(60);
    // At or just above 0 the level is not over yet.
    EXPECT_FALSE(t.Active("/Canvas/LosePanel"));
    t.Frames(2);
    EXPECT_TRUE(t.Active("/Canvas/LosePanel"));
    EXPECT_TRUE(timer.stop);
    EXPECT_EQ(timer.minutes, 0.0f);
    EXPECT_EQ(timer.seconds, 0.0f);
    EXPECT_EQ(t.gm().myAudio->lastPlayed(), "lose");
    EXPECT_EQ(t.engine().time().timeScale, 0.0f);

    // Shown once: the stopped countdown never calls it again.
    t.ui().LoseDialouge->SetActive(false);
    t.engine().time().timeScale = 1.0f;
    t.Advance(2.0);
    EXPECT_FALSE(t.Active("/Canvas/LosePanel"));
}

// A frame that takes the countdown to exactly 0 leaves the level running;
// only the next one, which takes it below 0, ends it.
TEST(Timer, LandingExactlyOnZeroIsNotYetTheEnd) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    Timer& timer = *t.gm().timerRef;
    timer.StartTimer(10.0f);
    t.Frames(1);
    // One frame's worth left: the next frame subtracts exactly this.
    timer.timeLeft = t.engine().time().deltaTime;
    t.Frames(1);
    ASSERT_EQ(timer.timeLeft, 0.0f);
    EXPECT_FALSE(timer.stop);
    EXPECT_FALSE(t.Active("/Canvas/LosePanel"));
    EXPECT_EQ(timer.minuteText, "00");
    EXPECT_EQ(timer.secondsText, "00");
    t.Frames(1);
    EXPECT_LT(timer.timeLeft, 0.0f);
    EXPECT_TRUE(timer.stop);
    EXPECT_TRUE(t.Active("/Canvas/LosePanel"));
}

TEST(Timer, HaltsWhilePausedAndNeverRunsUnstarted) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    Timer& timer = *t.gm().timerRef;
    t.Advance(5.0);
    EXPECT_EQ(timer.timeLeft, 1000.0f) << "never started: no countdown";
    t.CloseStory();
    timer.StartTimer(30.0f);
    t.Advance(1.0);
    const float left = timer.timeLeft;
    t.ui().Pause();
    t.Advance(10.0);
    EXPECT_EQ(timer.timeLeft, left);
    t.ui().Resume();
    t.Advance(1.0);
    EXPECT_LT(timer.timeLeft, left);
}

TEST(Timer, ARestartAfterRunningOutCountsAgainFromTheFullTime) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(0));
    Timer& timer = *t.gm().timerRef;
    timer.StartTimer(0.5f);
    t.Advance(1.0);
    ASSERT_TRUE(timer.stop);
    t.engine().time().timeScale = 1.0f;
    timer.StartTimer(20.0f);
    t.Advance(1.0);
    EXPECT_FALSE(timer.stop);
    EXPECT_NEAR(timer.timeLeft, 19.0f, 0.05f);
}

}  // namespace
}  // namespace ss::test
