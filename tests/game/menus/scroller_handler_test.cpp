// The snapping level strip: where it settles, how it glides, that a drag is
// never fought, and which lock marks show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/menus/scroller_handler.h"
#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

using game::ScrollerHandler;

constexpr const char* kStrip = "/Canvas/Viewport/Strip";

class Scroller {
  public:
    // The store is filled before Load because the handler reads it while starting. The member `t`
    // is already built when this body runs, although it is declared at the end of the class.
    explicit Scroller(int unlocked = 0) {
        t.store().SetInt("Unlocked", unlocked);
        EXPECT_TRUE(t.Load("Scroller"));
    }
    ScrollerHandler& handler() { return t.Get<ScrollerHandler>("/Scroller"); }
    RectTransform& strip() { return t.Get<RectTransform>(kStrip); }
    float x() { return strip().anchoredPosition.x; }
    // Moves the strip sideways only and keeps its height. It bypasses the pointer, so the handler
    // does not take it for a drag.
    void SetX(float x) { strip().anchoredPosition = {x, strip().anchoredPosition.y}; }
    bool LockShown(int i) {
        return t.Object(std::string(kStrip) + "/B" + std::to_string(i) + "/Lock").activeSelf();
    }

    MenuTest t{MenusFixture("scroller")};
};

TEST(ScrollerHandler, StartMeasuresTheStripAndResetsTheTimeScale) {
    MenuTest t{MenusFixture("scroller")};
    t.engine().time().timeScale = 0.0f;
    // The scroller reads "Unlocked", not level select's key.
    t.store().SetInt("UnlockedLevels", 3);
    ASSERT_TRUE(t.Load("Scroller"));
    ScrollerHandler& s = t.Get<ScrollerHandler>("/Scroller");
    EXPECT_EQ(t.engine().time().timeScale, 1.0f);
    EXPECT_EQ(s.distance.size(), 5u);
    // The fixture has five buttons 200 apart, so button i is centred when the strip stands at -200
    // * i. The positions in the tests below build on this.
    EXPECT_EQ(s.btnDistance, 200);
    EXPECT_EQ(s.unlockedLevels, 0);
    EXPECT_FALSE(s.dragging);
}

struct SettleCase {
    const char* name;
    float releasedAt;
    int button;
};

class SettlesOn : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettlesOn, NearestButtonAfterRelease) {
    Scroller s;
    s.SetX(GetParam().releasedAt);
    // Each frame leaves 11/12 of the gap, so after the 300 frames of five seconds even the 4200
    // units of the farthest case have shrunk far below the tolerance.
    s.t.Advance(5.0);
    EXPECT_EQ(s.handler().minButtonNum, GetParam().button);
    EXPECT_NEAR(s.x(), -200.0f * GetParam().button, 1e-3f);
    // Once there it stays: the nearest button no longer changes.
    s.t.Advance(2.0);
    EXPECT_NEAR(s.x(), -200.0f * GetParam().button, 1e-3f);
}

// The nearest button has the smallest distance from the strip's position: at -90 button 0 is 90
// away and button 1 is 110. Positions beyond either end come back to the end button, so -5000
// settles at -800.
INSTANTIATE_TEST_SUITE_P(Strip, SettlesOn,
                         ::testing::Values(SettleCase{"JustPastButton0", -90.0f, 0},
                                           SettleCase{"JustShortOfButton1", -110.0f, 1},
                                           // Exactly halfway: the last of the tied buttons wins.
                                           SettleCase{"HalfwayBetween0And1", -100.0f, 1},
                                           SettleCase{"HalfwayBetween3And4", -700.0f, 4},
                                           SettleCase{"PulledRightOfTheFirst", 250.0f, 0},
                                           SettleCase{"FarPastTheLast", -5000.0f, 4},
                                           SettleCase{"NearButton2", -410.0f, 2}),
                         [](const ::testing::TestParamInfo<SettleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ScrollerHandler, GlideClosesFiveTimesFrameTimeOfTheGapAndNeverOvershoots) {
    Scroller s;
    s.SetX(-50.0f);
    s.t.Frames(1);
    // One frame closes 5/60 of the gap: 50 * 5/60 is about 4.17, which takes the strip from -50 to
    // about -45.83.
    EXPECT_NEAR(s.x(), -50.0f + 50.0f * (5.0f / 60.0f), 1e-4f);
    float last = s.x();
    for (int i = 0; i < 240; ++i) {
        s.t.Frames(1);
        // Each position may only be nearer to 0 than the last and never beyond it, so a glide that
        // swings back or overshoots fails at the frame where it happens.
        EXPECT_GE(s.x(), last);
        EXPECT_LE(s.x(), 0.0f);
        last = s.x();
    }
}

// At 0.2 s the share closed, five times the frame time, is exactly 1. At 0.3 s it would be 1.5 and
// carry the strip past the button, so the share has to be capped at 1.
TEST(ScrollerHandler, FrameOfAFifthOfASecondOrMoreLandsExactly) {
    for (double frame : {0.2, 0.25, 0.3}) {
        Scroller s;
        s.SetX(-130.3f);
        // Calls the engine directly, because the helper's own steps always use the short fixed
        // frame.
        s.t.engine().Frame(frame);
        EXPECT_EQ(s.x(), -200.0f) << frame;
    }
}

TEST(ScrollerHandler, WhileDraggingTheStripIsNeverPulled) {
    Scroller s;
    s.handler().StartDrag();
    s.SetX(-130.0f);
    // Without the drag flag this is ample time to glide to -200, so an unchanged position shows
    // that the pull is off.
    s.t.Advance(10.0);
    EXPECT_EQ(s.x(), -130.0f);
    // The nearest button is still followed, so the release knows its target.
    EXPECT_EQ(s.handler().minButtonNum, 1);
    // Distances are measured from the strip at -130: button 1 at -200 is 70 away, and button 0 at
    // 0 is 130 away.
    EXPECT_NEAR(s.handler().distance[1], 70.0f, 1e-3f);
    EXPECT_NEAR(s.handler().distance[0], 130.0f, 1e-3f);
    s.handler().EndDrag();
    s.t.Advance(5.0);
    EXPECT_NEAR(s.x(), -200.0f, 1e-3f);
}

TEST(ScrollerHandler, FingerDragOnTheViewportMovesTheStripAndSnapsOnRelease) {
    Scroller s;
    PointerInput& pointer = UiSystem::Of(s.t.engine()).pointer();
    // Down on button 0 (the centre of the screen), then drag left.
    pointer.Down(1, {640.0f, 360.0f});
    s.t.Frames(1);
    // Nine moves of 20 take the finger from 640 to 460. A frame runs after each, so the strip
    // follows a moving finger and not a single jump.
    for (float px = 620.0f; px >= 460.0f; px -= 20.0f) {
        pointer.Move(1, {px, 360.0f});
        s.t.Frames(1);
    }
    EXPECT_TRUE(s.handler().dragging);
    const float held = s.x();
    // The strip must be past -100, the halfway point, or it would snap back to button 0 on
    // release.
    EXPECT_LT(held, -100.0f);
    // The finger rests but is still down, so the strip has to wait with it and not start to glide.
    s.t.Advance(1.0);
    EXPECT_EQ(s.x(), held);
    pointer.Up(1, {460.0f, 360.0f});
    // No frame runs in between, so the release must reach the handler as soon as the pointer goes
    // up.
    EXPECT_FALSE(s.handler().dragging);
    s.t.Advance(5.0);
    EXPECT_EQ(s.handler().minButtonNum, 1);
    EXPECT_NEAR(s.x(), -200.0f, 1e-3f);
}

struct LockCase {
    const char* name;
    int unlocked;
    std::vector<bool> shown;
};

class LockMarks : public ::testing::TestWithParam<LockCase> {};

// Lock i shows when i is greater than the stored number: with 2 stored, locks 3 and 4 show and 0
// to 2 stay hidden.
TEST_P(LockMarks, ShowPastTheHighestUnlocked) {
    Scroller s(GetParam().unlocked);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.LockShown(i), GetParam().shown[i]) << "lock " << i;
    // Marks only: every button can still be pressed.
    for (const Ref<Button>& b : s.handler().btn) EXPECT_TRUE(b->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Unlocked, LockMarks,
    ::testing::Values(
        // Lock 0 keeps its (hidden) content state; all later ones show.
        LockCase{"Nothing", 0, {false, true, true, true, true}},
        LockCase{"UpToTwo", 2, {false, false, false, true, true}},
        LockCase{"LastButton", 4, {false, false, false, false, false}},
        LockCase{"PastTheLast", 9, {false, false, false, false, false}},
        // Only a store filled by other means: every mark shows, none is out of range.
        LockCase{"Negative", -3, {true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// The spacing between buttons needs two of them to be measured, and every button needs a mark of
// its own. Content that breaks either rule has to fail while loading, before the strip runs.
TEST(ScrollerHandler, ContentWithoutTwoButtonsOrAMarkPerButtonIsRefused) {
    struct Case {
        const char* scene;
        const char* error;
    };
    for (const Case& c : {Case{"ScrollerOneButton", "btn needs at least 2 buttons, has 1"},
                          Case{"ScrollerFewLocks", "locks has 1 marks for 2 buttons"}}) {
        MenuTest t{MenusFixture("scroller")};
        log::Capture capture;
        EXPECT_FALSE(t.Load(c.scene)) << c.scene;
        const std::string& error = t.engine().scenes().lastError();
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The error must also name the component, so that whoever edits the content knows where to
        // look.
        EXPECT_NE(error.find("ScrollerHandler"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ss::test
