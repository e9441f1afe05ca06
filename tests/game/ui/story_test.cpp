#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/input/input_state.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/timer.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;
using game::UIManager;

// The gameplay scene with its own story texts (and labels starting empty).
void SetStory(ContentCopy& content, const std::vector<std::string>& texts) {
    content.Edit("GamePlay", [&](nlohmann::ordered_json& scene) {
        ComponentOf(ObjectAt(scene, "/UIManager"), "UIManager")["ss"] = texts;
    });
}

std::string Label(GameplayTest& t, int i) {
    return t.ui().initialStory[i]->text;
}

// A tap on an object's button, as a finger's down, up and click.
void Tap(GameplayTest& t, const std::string& path) {
    Button* b = t.Object(path).GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->OnPointerDown();
    b->OnPointerUp();
    b->OnPointerClick();
}

int CountNamed(GameplayTest& t, const std::string& name) {
    int n = 0;
    t.engine().activeScene().ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.name() == name) ++n;
    });
    return n;
}

TEST(Story, TypesLetterByLetterThenShowsTheConfirmButton) {
    ContentCopy content;
    SetStory(content, {"ab", "cd"});
    GameplayTest t(&content);
    ASSERT_TRUE(t.Load(0));
    AudioSource& typing = *t.ui().instructionSound;
    EXPECT_TRUE(t.Active("/Canvas/StoryPanel"));
    EXPECT_EQ(Label(t, 0), "a") << "the first letter comes at once";
    EXPECT_TRUE(typing.isPlaying());

    struct Step {
        double at;  // seconds after the start
        const char* label0;
        const char* label1;
        bool ok;
    };
    const Step steps[] = {
        {0.04, "a", "", false},   {0.06, "ab", "", false},   {1.59, "ab", "", false},
        {1.61, "ab", "c", false}, {1.66, "ab", "cd", false}, {5.18, "ab", "cd", false},
        {5.22, "ab", "cd", true},
    };
    double now = 0.0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        t.Frames(static_cast<int>((s.at - now) / kFrame + 0.5));
        now += static_cast<int>((s.at - now) / kFrame + 0.5) * kFrame;
        EXPECT_EQ(Label(t, 0), s.label0);
        EXPECT_EQ(Label(t, 1), s.label1);
        EXPECT_EQ(t.Object("/Canvas/StoryPanel/OkButton").activeSelf(), s.ok);
    }
    EXPECT_FALSE(typing.isPlaying()) << "the typing sound stops after the last text";
}

TEST(Story, AnEmptyStoryShowsTheConfirmButtonAfterTwoSeconds) {
    ContentCopy content;
    SetStory(content, {});
    GameplayTest t(&content);
    ASSERT_TRUE(t.Load(0));
    t.Advance(1.95);
    EXPECT_FALSE(t.Object("/Canvas/StoryPanel/OkButton").activeSelf());
    t.Advance(0.1);
    EXPECT_TRUE(t.Object("/Canvas/StoryPanel/OkButton").activeSelf());
    EXPECT_EQ(Label(t, 0), "") << "a label with no text stays as the content left it";
}

TEST(Story, TheShippedStoryIsTypedInFullIntoItsLabels) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(5));
    const UIManager& ui = t.ui();
    size_t letters = 0;
    for (const std::string& s : ui.ss) letters += s.size();
    const double duration = 0.05 * letters + 1.5 * ui.ss.size() + 2.0;
    // A player waits for the confirm button before the level can start.
    EXPECT_LT(duration, 10.0) << "the opening story keeps a player waiting " << duration << " s";
    t.Advance(duration - 0.1);
    EXPECT_FALSE(t.Object("/Canvas/StoryPanel/OkButton").activeSelf());
    t.Advance(0.3);
    EXPECT_TRUE(t.Object("/Canvas/StoryPanel/OkButton").activeSelf());
    for (size_t i = 0; i < ui.ss.size(); ++i) EXPECT_EQ(ui.initialStory[i]->text, ui.ss[i]);
}

TEST(Story, SkipLogicRunsAtEveryStartAndTheSkipButtonFollowsTheStoredFlag) {
    for (int skip : {0, 1}) {
        GameplayTest t;
        t.store().SetInt("Skip", skip);
        ASSERT_TRUE(t.Load(0));
        // Both values of the flag end with the skip done and the clip muted; only the button's
        // visibility depends on it.
        EXPECT_TRUE(t.ui().hasSkipped);
        EXPECT_TRUE(t.ui().clipAudio->mute());
        EXPECT_EQ(t.Object("/Canvas/SkipButton").activeSelf(), skip == 1);
        // The tutorial-clip routine does nothing once the scene has started.
        t.ui().StartCoroutine(t.ui().WaitAnimationClip());
        t.Frames(2);
        EXPECT_EQ(t.store().GetInt("Skip"), skip);
    }
}

// On every level the story holds the world: no enemy, no countdown, no
// damage while it is read (paused and resumed too), and the level runs once
// it is closed, with the robot's full health as the health bar's maximum.
TEST(Story, HoldsTheWorldOnEveryLevelUntilItIsClosed) {
    for (int level = 0; level < 20; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        GameplayTest t;
        ASSERT_TRUE(t.Load(level));
        GameManager& gm = t.gm();
        game::Timer& timer = *gm.timerRef;
        const float health = gm.playerHealth;
        const float timeLeft = timer.timeLeft;
        const bool stopped = timer.stop;
        EXPECT_TRUE(t.ui().storyOpen());
        EXPECT_EQ(t.engine().time().timeScale, 0.0f);
        // Past the typing, a pause and a resume, and on.
        t.Advance(12.0);
        t.ui().Pause();
        t.Advance(2.0);
        t.ui().Resume();
        EXPECT_EQ(t.engine().time().timeScale, 0.0f) << "resumed to the story, not to play";
        t.Advance(6.0);
        EXPECT_EQ(t.EnemyCount(), 0);
        EXPECT_EQ(timer.timeLeft, timeLeft);
        EXPECT_EQ(timer.stop, stopped);
        EXPECT_EQ(gm.playerHealth, health);

        t.CloseStory();
        EXPECT_FALSE(t.ui().storyOpen());
        EXPECT_EQ(t.engine().time().timeScale, 1.0f);
        EXPECT_EQ(gm.HealthSlider->maxValue(), health) << "the bar's maximum is the full health";
        EXPECT_EQ(gm.HealthSlider->value(), health);
        t.Advance(3.5);
        EXPECT_GT(t.EnemyCount(), 0) << "the wave comes 3 s after the close";
        EXPECT_FALSE(timer.stop);
        EXPECT_LT(timer.timeLeft, gm.levelStats->time);
    }
}

// A tap, click, Space or Return on the story (its panel's button and the
// Return key's) first shows every text at once with the confirm button; the
// next one closes it and starts the level. The confirm button closes too.
TEST(Story, TheFirstTapShowsItAllAndTheNextClosesIt) {
    for (const char* second :
         {"/Canvas/StoryPanel", "/Canvas/StoryPanel/ReturnKey", "/Canvas/StoryPanel/OkButton"}) {
        for (const char* first : {"/Canvas/StoryPanel", "/Canvas/StoryPanel/ReturnKey"}) {
            SCOPED_TRACE(std::string(first) + " then " + second);
            GameplayTest t;
            ASSERT_TRUE(t.Load(3));
            const UIManager& ui = t.ui();
            t.Advance(0.5);
            ASSERT_LT(Label(t, 0).size(), ui.ss[0].size()) << "still typing";
            ASSERT_FALSE(t.Active("/Canvas/StoryPanel/OkButton"));
            Tap(t, first);
            EXPECT_EQ(Label(t, 0), ui.ss[0]);
            EXPECT_EQ(Label(t, 1), ui.ss[1]);
            EXPECT_TRUE(t.Active("/Canvas/StoryPanel/OkButton"));
            EXPECT_FALSE(ui.instructionSound->isPlaying());
            EXPECT_TRUE(t.Active("/Canvas/StoryPanel")) << "the first tap only completes it";
            // The typing does not go on behind it, letter after letter.
            t.Advance(12.0);
            EXPECT_EQ(Label(t, 0), ui.ss[0]);
            EXPECT_EQ(Label(t, 1), ui.ss[1]);
            EXPECT_EQ(t.engine().time().timeScale, 0.0f);

            Tap(t, second);
            EXPECT_FALSE(t.Active("/Canvas/StoryPanel"));
            EXPECT_EQ(t.engine().time().timeScale, 1.0f);
            EXPECT_TRUE(t.Active("/Canvas/ControlCanvas/PlayerControls"));
            EXPECT_TRUE(t.Active("/Canvas/HUD/JoyStickHolder"));
        }
    }
    // A tap once the confirm button shows by itself closes at once.
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    t.Advance(9.6);
    ASSERT_TRUE(t.Active("/Canvas/StoryPanel/OkButton"));
    Tap(t, "/Canvas/StoryPanel");
    EXPECT_FALSE(t.Active("/Canvas/StoryPanel"));
    EXPECT_FALSE(t.gm().timerRef->stop) << "level index 0 starts with the close";
}

// While the pause panel covers the story, taps and keys bound under it
// neither complete nor close it.
TEST(Story, UnderThePausePanelItWaitsForResume) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(5));
    t.ui().Pause();
    Tap(t, "/Canvas/StoryPanel");
    Tap(t, "/Canvas/StoryPanel/ReturnKey");
    t.ui().DisableInitialStory();
    EXPECT_TRUE(t.ui().storyOpen());
    EXPECT_EQ(t.engine().time().timeScale, 0.0f);
    t.ui().Resume();
    EXPECT_EQ(t.engine().time().timeScale, 0.0f);
    t.CloseStory();
    EXPECT_EQ(t.engine().time().timeScale, 1.0f);
}

// Playing the level whose story was read again shows one reminder line and
// the confirm button at once; another level, or a story left unread, shows
// the whole story again.
TEST(Story, ARetryOfTheSameLevelShowsOneReminderLine) {
    struct Case {
        const char* name;
        int first;
        bool readFirst;  // closed the first time
        int second;
        bool reminder;
    };
    const Case cases[] = {
        {"restart of level 3", 2, true, 2, true},
        {"retry of level 1", 0, true, 0, true},
        {"the next level", 2, true, 3, false},
        {"left from the pause over the story", 2, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayTest t;
        ASSERT_TRUE(t.Load(c.first));
        if (c.readFirst) t.CloseStory();
        t.Advance(1.0);
        EXPECT_EQ(t.store().GetInt("StorySeenLevel"), c.readFirst ? c.first + 1 : 0);

        ASSERT_TRUE(t.Load(c.second));  // as Restart or the level's button reloads it
        const UIManager& ui = t.ui();
        EXPECT_TRUE(ui.storyOpen());
        EXPECT_EQ(t.engine().time().timeScale, 0.0f);
        if (c.reminder) {
            EXPECT_EQ(Label(t, 0), ui.storyReminder);
            EXPECT_EQ(Label(t, 1), "");
            EXPECT_TRUE(t.Active("/Canvas/StoryPanel/OkButton")) << "at once";
            EXPECT_FALSE(ui.instructionSound->isPlaying());
            t.Advance(12.0);
            EXPECT_EQ(Label(t, 0), ui.storyReminder) << "nothing typed after it";
            Tap(t, "/Canvas/StoryPanel");
            EXPECT_FALSE(t.Active("/Canvas/StoryPanel")) << "one tap closes it";
            EXPECT_EQ(t.engine().time().timeScale, 1.0f);
        } else {
            EXPECT_EQ(Label(t, 0), ui.ss[0].substr(0, 1)) << "typed from its first letter";
            EXPECT_FALSE(t.Active("/Canvas/StoryPanel/OkButton"));
        }
    }
    GameplayTest t;
    ASSERT_TRUE(t.Load(0));
    EXPECT_FALSE(t.ui().storyReminder.empty()) << "the shipped reminder has words";
}

// Sticks, keys and buttons do nothing while the story is up: the robot does
// not walk, fire or change form, and its controls are not on the screen.
// Once it is closed the same input plays.
TEST(Story, InputWhileItIsOpenMovesFiresAndTransformsNothing) {
    GameplayTest t;
    t.store().SetInt("RobPower2", 1);  // the beast and the car are the player's
    t.store().SetInt("RobPower3", 1);
    ASSERT_TRUE(t.Load(9));
    GameManager& gm = t.gm();
    Transform& robot = gm.robotPlayer->transform();
    t.Frames(2);
    const glm::vec3 at = robot.position();
    InputState& in = t.engine().input();
    in.SetAxis("Vertical", 1.0f);
    in.SetAxis("Horizontal", 0.5f);
    in.SetButton("FireBullets", true);
    in.SetButton("FireMissile", true);
    for (const char* control : {"/Canvas/ControlCanvas/TransformButtons/ToCar",
                                "/Canvas/ControlCanvas/TransformButtons/ToBeast",
                                "/Canvas/ControlCanvas/PlayerControls/RobotControls/Fire",
                                "/Canvas/HUD/JoyStickHolder/Joystick"})
        EXPECT_FALSE(t.Active(control)) << control << " is not there to be touched";
    t.Advance(3.0);
    EXPECT_LT(glm::distance(robot.position(), at), 0.01f);
    EXPECT_EQ(CountNamed(t, "PlayerBullet"), 0);
    EXPECT_EQ(CountNamed(t, "PlayerMissile"), 0);
    EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
    EXPECT_FALSE(gm.isTransforming);

    // The same hands after the close: it walks and fires, and CAR works.
    t.CloseStory();
    t.Advance(1.0);
    EXPECT_GT(glm::distance(robot.position(), at), 1.0f);
    EXPECT_GT(CountNamed(t, "PlayerBullet"), 0);
    in.SetButton("FireBullets", false);
    in.SetButton("FireMissile", false);
    in.SetAxis("Vertical", 0.0f);
    in.SetAxis("Horizontal", 0.0f);
    Tap(t, "/Canvas/ControlCanvas/TransformButtons/ToCar");
    EXPECT_TRUE(gm.isTransforming);
}

// Menu or Restart from a pause over the story: the next scene gets the
// player's input back (the main menu reads its own time scale).
TEST(Story, LeavingTheSceneWithTheStoryUpGivesTheInputBack) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(4));
    ASSERT_TRUE(t.engine().input().withheld());
    t.engine().input().SetAxis("Vertical", 1.0f);
    ASSERT_TRUE(t.engine().scenes().LoadSceneNow("MainMenu"));
    EXPECT_FALSE(t.engine().input().withheld());
    EXPECT_EQ(t.engine().input().GetAxis("Vertical"), 1.0f);
}

}  // namespace
}  // namespace ss::test
