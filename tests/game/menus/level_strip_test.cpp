// The swipe strip of the shipped level select: its lock marks follow the
// player's progress, a finger drag moves it and it settles on a tile, and a
// tile starts its level only once that level is open.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/menus/scroller_handler.h"
#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

using game::ScrollerHandler;

constexpr const char* kStrip = "/Canvas/Strip View/Strip";

std::string Tile(int level) {
    return std::string(kStrip) + "/L" + std::to_string(level);
}

TEST(LevelStrip, LockMarksFollowTheLevelsWonEvenInASaveThatNeverHeldTheStripsKey) {
    struct Case {
        int unlockedLevels;
        int lastOpen;  // level number
    };
    for (const Case c : {Case{0, 1}, Case{3, 4}, Case{19, 20}}) {
        MenuTest t;
        // A save from before the strip: progress only under "UnlockedLevels".
        t.store().SetInt("UnlockedLevels", c.unlockedLevels);
        ASSERT_TRUE(t.Load("LevelSelection"));
        EXPECT_EQ(t.store().GetInt("Unlocked"), c.unlockedLevels);
        for (int level = 1; level <= 20; ++level)
            EXPECT_EQ(t.Object(Tile(level) + "/Lock").activeSelf(), level > c.lastOpen)
                << "level " << level << " with UnlockedLevels " << c.unlockedLevels;
    }
}

TEST(LevelStrip, AFingerDragMovesTheStripAndItSettlesOnATile) {
    MenuTest t;
    ASSERT_TRUE(t.Load("LevelSelection"));
    auto& strip = t.Get<RectTransform>(kStrip);
    auto& scroller = t.Get<ScrollerHandler>("/Scroller");
    t.Frames(2);
    EXPECT_EQ(strip.anchoredPosition.x, 0.0f);
    // The strip's row sits 265 units below the middle of a 720-high screen.
    PointerInput& pointer = UiSystem::Of(t.engine()).pointer();
    const float y = 360.0f + 265.0f;
    pointer.Down(1, {900.0f, y});
    t.Frames(1);
    for (float px = 880.0f; px >= 560.0f; px -= 20.0f) {
        pointer.Move(1, {px, y});
        t.Frames(1);
    }
    EXPECT_TRUE(scroller.dragging);
    pointer.Up(1, {560.0f, y});
    t.Advance(5.0);
    // 340 units of drag at 110 a tile: the third tile nearest the frame.
    EXPECT_EQ(scroller.minButtonNum, 3);
    EXPECT_NEAR(strip.anchoredPosition.x, -330.0f, 1e-3f);
    EXPECT_EQ(t.sceneName(), "LevelSelection") << "a drag is not a tap on a tile";
}

TEST(LevelStrip, ALockedTileStartsNothingAndAnOpenOneItsLevel) {
    MenuTest t;
    t.store().SetInt("UnlockedLevels", 2);
    ASSERT_TRUE(t.Load("LevelSelection"));
    PointerInput& pointer = UiSystem::Of(t.engine()).pointer();
    // Tile 4 (locked) and tile 3 (open) are 330 and 220 units right of the frame.
    const float y = 360.0f + 265.0f;
    pointer.Down(1, {640.0f + 330.0f, y});
    pointer.Up(1, {640.0f + 330.0f, y});
    t.Advance(1.0);
    EXPECT_EQ(t.store().GetInt("CurrentLevel"), 0);
    EXPECT_FALSE(t.Object("/Canvas/LoadingPanel").activeSelf());
    pointer.Down(1, {640.0f + 220.0f, y});
    pointer.Up(1, {640.0f + 220.0f, y});
    t.Frames(1);
    EXPECT_EQ(t.store().GetInt("CurrentLevel"), 2);
    ASSERT_TRUE(t.RunUntilScene("GamePlay"));
}

}  // namespace
}  // namespace ss::test
