// What the in-level screen tells a player: the countdown's clock, the
// health bar at the start, the result panels' points and reason, and which
// panel is drawn over which.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_walk.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/timer.h"
#include "game/ui/level_result_text.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::LevelResultText;
using game::Timer;

const std::string& Clock(GameplayTest& t) {
    return t.Object("/Canvas/HUD/GeneralUI/TimeLeft/Clock").GetComponent<Text>()->text;
}

TEST(CountdownClock, ReadsMinutesAndSecondsOfTheTimeLeft) {
    struct Case {
        float left;  // seconds left after the frame
        const char* shown;
    };
    const Case cases[] = {
        {135.0f, "02:15"}, {120.0f, "02:00"}, {60.0f, "01:00"},  {59.5f, "00:59"},
        {9.99f, "00:09"},  {0.5f, "00:00"},   {605.0f, "10:05"}, {3599.9f, "59:59"},
    };
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    Timer& timer = *t.gm().timerRef.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        timer.timeLeft = c.left + static_cast<float>(kFrame);
        t.Frames(1);
        EXPECT_EQ(Clock(t), c.shown);
    }
}

TEST(CountdownClock, ShowsDashesUntilTheCountdownStartsAndZerosWhenItEnds) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    t.Frames(2);
    EXPECT_EQ(Clock(t), "--:--") << "level index 0 waits for the story";
    t.ui().DisableInitialStory();
    t.Frames(1);
    EXPECT_EQ(Clock(t), "01:59");
    Timer& timer = *t.gm().timerRef.get();
    timer.timeLeft = 0.01f;
    t.Frames(1);
    EXPECT_TRUE(timer.stop);
    EXPECT_EQ(Clock(t), "00:00");
}

TEST(HealthBar, IsFullFromTheFirstFrame) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        GameplayTest t;
        ASSERT_TRUE(t.Load(level));
        const Slider& health = *t.gm().HealthSlider.get();
        EXPECT_EQ(health.value(), t.gm().playerHealth);
        EXPECT_EQ(health.value(), health.maxValue()) << "before any frame";
        t.Frames(1);
        EXPECT_EQ(health.normalizedValue(), 1.0f);
        t.gm().ReducePlayerHealth(25.0f);
        EXPECT_EQ(health.normalizedValue(), 0.75f);
    }
}

// How each ending reads: the shipped panels' points line and reason.
TEST(ResultPanels, ShowTheLevelsPointsAndWhyItEnded) {
    enum class End { Target, Destroyed, TimeUp, DestroyedAfterTarget };
    struct Case {
        End end;
        const char* panel;
        const char* reason;
        const char* points;
    };
    const Case cases[] = {
        {End::Target, "/Canvas/WinPanel", "You reached the level's target.", "POINTS 160 / 150"},
        {End::Destroyed, "/Canvas/LosePanel", "Your robot was destroyed.", "POINTS 40 / 150"},
        {End::TimeUp, "/Canvas/LosePanel", "The time ran out.", "POINTS 40 / 150"},
        // The win panel comes first; it says the target was reached.
        {End::DestroyedAfterTarget, "/Canvas/WinPanel", "You reached the level's target.",
         "POINTS 160 / 150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel + std::string(" ") + c.reason);
        GameplayTest t;
        ASSERT_TRUE(t.Play(1));
        ASSERT_EQ(t.gm().levelStats->pointsToWin, 150);
        t.ui().AddToReward(40);
        switch (c.end) {
            case End::Target:
                t.ui().AddToReward(120);
                break;
            case End::Destroyed:
                t.gm().ReducePlayerHealth(1000.0f);
                break;
            case End::TimeUp:
                t.gm().timerRef->timeLeft = 0.01f;
                break;
            case End::DestroyedAfterTarget:
                t.ui().AddToReward(120);
                t.Advance(1.5);
                t.gm().ReducePlayerHealth(1000.0f);
                break;
        }
        t.Advance(4.0);
        ASSERT_TRUE(t.Active(c.panel));
        EXPECT_EQ(t.Object(std::string(c.panel) + "/Reason").GetComponent<Text>()->text, c.reason);
        EXPECT_EQ(t.Object(std::string(c.panel) + "/Points").GetComponent<Text>()->text, c.points);
        EXPECT_FALSE(t.Active(std::string(c.panel) == "/Canvas/WinPanel" ? "/Canvas/LosePanel"
                                                                         : "/Canvas/WinPanel"));
    }
}

// Every panel that can open while the opening story shows (a new power at
// the start, pause, the result panels, loading) is drawn over the story.
TEST(PanelOrder, TheStoryIsDrawnBehindEveryLaterPanel) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(2));
    const std::vector<std::string> later = {"/Canvas/UnlockImages/Power0", "/Canvas/PausePanel",
                                            "/Canvas/WinPanel", "/Canvas/LosePanel",
                                            "/Canvas/LoadingPanel"};
    ASSERT_TRUE(t.Active("/Canvas/StoryPanel"));
    ASSERT_TRUE(t.Active("/Canvas/UnlockImages/Power0")) << "level index 2 grants power 0";
    t.Object("/Canvas/StoryPanel/OkButton").SetActive(true);
    for (const std::string& path : later) t.Object(path).SetActive(true);
    std::vector<const GameObject*> drawn;
    WalkCanvas(*t.Object("/Canvas").GetComponent<Canvas>(),
               [&](GameObject& g, const UiLayout&) { drawn.push_back(&g); });
    auto at = [&](const std::string& path) {
        const GameObject* g = &t.Object(path);
        return std::find(drawn.begin(), drawn.end(), g) - drawn.begin();
    };
    const auto story = at("/Canvas/StoryPanel/OkButton");
    ASSERT_LT(story, static_cast<long>(drawn.size()));
    for (const std::string& path : later) EXPECT_GT(at(path), story) << path;
}

}  // namespace
}  // namespace ss::test
