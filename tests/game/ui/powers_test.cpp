#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::UIManager;

// Starting a level grants at most one power, by the level index.
TEST(Powers, StartingALevelGrantsThePowerOfItsIndexOnce) {
    struct Case {
        int level;
        std::vector<int> held;  // powers held before the start
        int granted;            // -1: none
    };
    // Level 7 is the special case: it gives power 1 first, power 2 once 1 is held, and nothing
    // when both are. The rows {2, {0}}, {12, {3}} and {8, {2}} grant nothing because the level's
    // power is already held.
    const Case cases[] = {
        {0, {}, -1},     {1, {}, -1}, {3, {}, -1}, {5, {}, -1},   {2, {}, 0},
        {2, {0}, -1},    {6, {}, 2},  {8, {}, 2},  {7, {}, 1},    {7, {1}, 2},
        {7, {1, 2}, -1}, {9, {}, 3},  {19, {}, 3}, {12, {3}, -1}, {8, {2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameplayTest t;
        // The grant is decided while the level starts, so the held powers must be stored before
        // Load.
        for (int p : c.held) t.store().SetInt("RobPower" + std::to_string(p), 1);
        t.store().SetInt("RoboStrength", static_cast<int>(c.held.size()));
        ASSERT_TRUE(t.Load(c.level));
        for (int p = 0; p < 4; ++p) {
            const bool held =
                std::find(c.held.begin(), c.held.end(), p) != c.held.end() || p == c.granted;
            EXPECT_EQ(t.store().GetInt("RobPower" + std::to_string(p)), held ? 1 : 0) << p;
            // Held powers' buttons take touches; the others show their lock.
            const Button& button = *t.ui().powerButtons[p];
            const Image& image = *button.gameObject().GetComponent<Image>();
            EXPECT_EQ(button.interactable, held) << p;
            EXPECT_EQ(image.raycastTarget, held) << p;
            EXPECT_EQ(image.overrideSprite, held ? "" : "lock") << p;
        }
        // A grant adds one to the stored strength: {7, {1}, 2} starts at 1 and ends at 2.
        EXPECT_EQ(t.store().GetInt("RoboStrength"),
                  static_cast<int>(c.held.size()) + (c.granted >= 0 ? 1 : 0));
    }
}

bool Highlighted(GameplayTest& t, int power) {
    const std::string n = std::to_string(power);
    return t.Object("/Canvas/UnlockImages/Power" + n).activeSelf() &&
           t.Object("/Canvas/ControlCanvas/PowerButtons/Power" + n + "/Caption").activeSelf();
}

TEST(Powers, LevelTwoHighlightsPowerZeroOnlyOnItsFirstStartForTenSeconds) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(2));
    EXPECT_TRUE(Highlighted(t, 0));
    EXPECT_EQ(t.store().GetInt("UnlockAnim0"), 1);
    // Over the story for as long as it is read, then ten seconds of play.
    t.Advance(20.0);
    EXPECT_TRUE(Highlighted(t, 0));
    t.CloseStory();
    t.Advance(9.9);
    EXPECT_TRUE(Highlighted(t, 0));
    t.Advance(0.2);
    EXPECT_FALSE(Highlighted(t, 0));

    ASSERT_TRUE(t.Load(2));
    EXPECT_FALSE(Highlighted(t, 0)) << "the second start shows nothing new";
    EXPECT_EQ(t.store().GetInt("RoboStrength"), 1);
}

TEST(Powers, LevelSevenHighlightsPowerOneOnEveryStart) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(7));
    EXPECT_TRUE(Highlighted(t, 1));
    EXPECT_EQ(t.store().GetInt("UnlockAnim1"), 1);
    // Unlike level 2, the highlight returns although UnlockAnim1 is already 1. This start finds
    // power 1 held and grants power 2; the third finds both held, so the strength stays at 2.
    ASSERT_TRUE(t.Load(7));
    EXPECT_TRUE(Highlighted(t, 1));
    EXPECT_EQ(t.store().GetInt("RobPower1"), 1);
    EXPECT_EQ(t.store().GetInt("RobPower2"), 1) << "the second start grants power 2";
    ASSERT_TRUE(t.Load(7));
    EXPECT_TRUE(Highlighted(t, 1)) << "shown again with both powers held";
    EXPECT_EQ(t.store().GetInt("RoboStrength"), 2);
}

}  // namespace
}  // namespace ss::test
