#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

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
        EXPECT_TRUE(t.ui().hasSkipped);
        EXPECT_TRUE(t.ui().clipAudio->mute());
        EXPECT_EQ(t.Object("/Canvas/SkipButton").activeSelf(), skip == 1);
        // The tutorial-clip routine does nothing once the scene has started.
        t.ui().StartCoroutine(t.ui().WaitAnimationClip());
        t.Frames(2);
        EXPECT_EQ(t.store().GetInt("Skip"), skip);
    }
}

}  // namespace
}  // namespace ss::test
