/*
 * Feeds pointer events to small interface scenes built in code and checks what is hit, clicked and
 * dragged. Both fixtures fill a dormant scene and end their constructors with Go(), so a test
 * starts with live widgets. One asks the raycast for the object under a pixel; the other sends
 * Down, Move and Up, then reads button state, the strip's position and the probe's list of calls.
 * That list grows through a test, so later expectations repeat the earlier calls. Positions are
 * window pixels, which equal canvas units until a test changes the screen size.
 */
#include "engine/ui/pointer_input.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace ss::test {
namespace {

using Strings = std::vector<std::string>;

std::string NameAt(UiScene& ui, glm::vec2 pixel) {
    GameObject* g = ui.pointer().Raycast(pixel);
    return g ? g->name() : "nothing";
}

// Everything the hit test must weigh, on three canvases.
class HitTest : public testing::Test {
  protected:
    HitTest() {
        // Declared first but sorted above the main canvas.
        GameObject& popup = ui.MakeCanvas("Popups", 5);
        ui.Touchable("Popup", popup, {1000, 500, 100, 100});

        GameObject& main = ui.MakeCanvas("Main", 0);
        ui.Touchable("Back", main, {0, 0, 1280, 720});
        GameObject& left = ui.Touchable("Left", main, {100, 100, 200, 200});
        ui.Touchable("LeftChild", left, {50, 50, 50, 50});  // inside Left, at (150, 150)
        ui.Touchable("Sibling", main, {250, 250, 100, 100});
        ui.Touchable("Under", main, {500, 100, 100, 100});
        // Ghost, Off and Hidden cover exactly the box declared just before them. Being later they
        // would win the pixel, so getting the earlier name proves that the pointer passed through.
        ui.Touchable("Ghost", main, {500, 100, 100, 100}).GetComponent<Image>()->raycastTarget =
            false;
        ui.Touchable("Under2", main, {700, 100, 100, 100});
        ui.Touchable("Off", main, {700, 100, 100, 100}).GetComponent<Image>()->SetEnabled(false);
        ui.Touchable("Under3", main, {850, 100, 100, 100});
        ui.Touchable("Hidden", main, {850, 100, 100, 100}).SetActive(false);
        ui.Box("Label", main, {1000, 100, 100, 100}).AddComponent<Text>();
        // Same rectangle as Popup, on a canvas made later. Hierarchy order alone would give Below,
        // so the sort order, 5 against 0, has to decide.
        ui.Touchable("Below", main, {1000, 500, 100, 100});
        // A plain box with no graphic is not a target.
        ui.Box("Frame", main, {1150, 100, 100, 100});

        GameObject& behind = ui.MakeCanvas("Behind", -1);
        ui.Touchable("Backdrop", behind, {0, 0, 1280, 720});
        GameObject& off = ui.MakeCanvas("Switched", 9);
        ui.Touchable("Gone", off, {0, 0, 1280, 720});
        off.GetComponent<Canvas>()->SetEnabled(false);
        ui.Go();
    }
    UiScene ui;
};

TEST_F(HitTest, TheTopmostTouchableWidgetIsHit) {
    const struct {
        glm::vec2 pixel;
        const char* expected;
        const char* why;
    } cases[] = {
        {{10, 10}, "Back", "the main canvas covers the one sorted behind it"},
        {{120, 120}, "Left", "drawn after the background"},
        {{160, 160}, "LeftChild", "children draw over their parent"},
        {{260, 260}, "Sibling", "a later sibling draws over an earlier one"},
        {{299, 299}, "Sibling", "inside both: the later wins"},
        {{520, 120}, "Under", "a widget without the touch flag lets pointers through"},
        {{720, 120}, "Under2", "a disabled image is not hit"},
        {{870, 120}, "Under3", "an inactive object is not hit"},
        {{1010, 120}, "Label", "text is touchable too"},
        {{1160, 120}, "Back", "a box with no graphic is not hit"},
        {{1010, 510}, "Popup", "a higher sort order wins over hierarchy order"},
        {{100, 100}, "Left", "the top-left edge belongs to the box"},
        {{300, 200}, "Back", "the right edge belongs to the neighbour"},
    };
    // Boxes are half open: Left runs from 100 up to but not including 300, so (100, 100) is inside
    // while (300, 200) falls through to Back.
    for (const auto& c : cases)
        EXPECT_EQ(NameAt(ui, c.pixel), c.expected)
            << "(" << c.pixel.x << ", " << c.pixel.y << "): " << c.why;
}

// The window is twice the 1280 by 720 canvas, so pixels are halved: 320 becomes 160, inside
// LeftChild, and 160 becomes 80, outside Left.
TEST_F(HitTest, HitsFollowTheWindowScale) {
    UiSystem::Of(ui.engine).SetScreenPixels({2560, 1440});
    EXPECT_EQ(NameAt(ui, {320, 320}), "LeftChild");
    EXPECT_EQ(NameAt(ui, {160, 160}), "Back");
}

TEST_F(HitTest, ACanvasSwitchedOffOrEndedIsNotHit) {
    ui.scene().Find("/Main")->SetActive(false);
    EXPECT_EQ(NameAt(ui, {120, 120}), "Backdrop");
    ui.engine.DestroyImmediate(*ui.scene().Find("/Behind"));
    EXPECT_EQ(NameAt(ui, {120, 120}), "nothing");
}

// A strip of level buttons inside a scroll area with drag calls, and a
// lone button.
class ClickAndDrag : public testing::Test {
  protected:
    // In canvas units the level buttons span x 100 to 300, 400 to 600 and 700 to 900, with y 250
    // to 450. The lone button lies below the scroll area, so pressing it involves no drag handler.
    ClickAndDrag() {
        GameObject& canvas = ui.MakeCanvas("Canvas");
        GameObject& view = ui.Touchable("View", canvas, {0, 200, 1280, 300});
        GameObject& strip = ui.Box("Strip", view, {0, 0, 2000, 300});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = strip.GetComponent<RectTransform>();
        scroll->vertical = false;
        trigger = &view.AddComponent<EventTrigger>();
        trigger->onBeginDrag = {"Say(begin)"};
        trigger->onBeginDragTargets = {&probe};
        trigger->onEndDrag = {"Say(end)"};
        trigger->onEndDragTargets = {&probe};
        for (int i = 0; i < 3; ++i) {
            GameObject& b = ui.Touchable("Level" + std::to_string(i + 1), strip,
                                         {100.0f + 300.0f * i, 50, 200, 200});
            Button& button = b.AddComponent<Button>();
            button.onClick = {"Level(" + std::to_string(i + 1) + ")"};
            button.onClickTargets = {&probe};
            levels.push_back(&button);
            // The label over the button takes touches and passes them on.
            ui.Box("Caption", b, {0, 0, 200, 50}).AddComponent<Text>();
        }
        lone = &ui.Touchable("Lone", canvas, {100, 600, 100, 100}).AddComponent<Button>();
        lone->onClick = {"Say(lone)"};
        lone->onClickTargets = {&probe};
        ui.Go();
    }
    glm::vec2 stripPosition() const { return scroll->content->anchoredPosition; }

    UiScene ui;
    // Initialised after ui and before the constructor body, which needs it as a call target. It
    // sits on an object outside the canvas, so it outlives the canvas when a test destroys that.
    UiProbe& probe = ui.Probe();
    ScrollRect* scroll = nullptr;
    EventTrigger* trigger = nullptr;
    std::vector<Button*> levels;
    Button* lone = nullptr;
};

// The caption covers y 250 up to 300, so the tap at 300 meets the button itself, while the press
// at 260 meets the caption and must reach the button through its parent.
TEST_F(ClickAndDrag, DownAndUpOnTheSameButtonClicksIt) {
    ui.Tap(1, {150, 300});
    EXPECT_EQ(probe.calls, Strings{"Level 1"});
    // Over the button's label, within the drag threshold.
    ui.pointer().Down(1, {720, 260});
    ui.pointer().Move(1, {725, 262});
    ui.pointer().Up(1, {725, 262});
    EXPECT_EQ(probe.calls, (Strings{"Level 1", "Level 3"}));
    EXPECT_EQ(stripPosition(), glm::vec2(0.0f));
}

TEST_F(ClickAndDrag, LiftingOverAnotherWidgetClicksNothing) {
    ui.pointer().Down(1, {150, 650});
    EXPECT_TRUE(lone->pressed());
    ui.pointer().Up(1, {1200, 650});
    EXPECT_FALSE(lone->pressed());
    // Down on one button and up on another: neither is clicked.
    ui.pointer().Down(2, {150, 650});
    ui.pointer().Up(2, {150, 300});
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(ClickAndDrag, ADragMovesTheStripAndTakesThePressFromTheButton) {
    PointerInput& p = ui.pointer();
    p.Down(1, {450, 300});  // on level 2
    EXPECT_TRUE(levels[1]->pressed());
    p.Move(1, {445, 300});  // within the threshold: nothing moves
    EXPECT_EQ(stripPosition(), glm::vec2(0.0f));
    EXPECT_TRUE(levels[1]->pressed());
    // The strip moves by the last step, 445 to 425, which is -20, although the finger is now 25
    // from where it went down. The 5 units spent within the threshold are not made up.
    p.Move(1, {425, 310});  // past it: the strip takes the pointer
    EXPECT_FALSE(levels[1]->pressed());
    EXPECT_EQ(probe.calls, Strings{"Say begin"});
    EXPECT_TRUE(scroll->dragging());
    // The strip follows each move after the threshold, horizontally only.
    EXPECT_EQ(stripPosition(), glm::vec2(-20, 0));
    p.Move(1, {300, 400});
    EXPECT_EQ(stripPosition(), glm::vec2(-145, 0));
    p.Up(1, {300, 400});
    EXPECT_EQ(probe.calls, (Strings{"Say begin", "Say end"}));
    EXPECT_FALSE(scroll->dragging());
    // The strip moved under the finger: the buttons moved with it.
    EXPECT_EQ(NameAt(ui, {150, 300}), "Level1");
    EXPECT_EQ(NameAt(ui, {300, 300}), "Level2");
    EXPECT_EQ(NameAt(ui, {500, 300}), "View");
}

// At double scale the press at pixel (300, 600) lands on Level1 at (150, 300), and the 100 pixels
// moved become 50 canvas units.
TEST_F(ClickAndDrag, DragsFollowTheWindowScale) {
    UiSystem::Of(ui.engine).SetScreenPixels({2560, 1440});
    ui.pointer().Down(1, {300, 600});
    ui.pointer().Move(1, {200, 600});
    ui.pointer().Up(1, {200, 600});
    EXPECT_EQ(stripPosition(), glm::vec2(-50, 0));
    EXPECT_TRUE(probe.calls.size() == 2 && probe.calls[0] == "Say begin");
}

// Finger 2's drag costs level 1 its press but leaves finger 1's alone. The order of calls shows
// the drag lasting across the other finger's click.
TEST_F(ClickAndDrag, FingersAreTrackedApart) {
    PointerInput& p = ui.pointer();
    p.Down(1, {150, 650});  // lone button
    p.Down(2, {150, 300});  // level 1
    EXPECT_EQ(p.downCount(), 2);
    p.Move(2, {100, 300});  // a drag of finger 2 only
    EXPECT_TRUE(lone->pressed());
    EXPECT_FALSE(levels[0]->pressed());
    p.Up(1, {150, 650});
    EXPECT_EQ(probe.calls, (Strings{"Say begin", "Say lone"}));
    p.Up(2, {100, 300});
    EXPECT_EQ(probe.calls, (Strings{"Say begin", "Say lone", "Say end"}));
    EXPECT_EQ(p.downCount(), 0);
}

// Cancelling still sends the end of a drag, so the begin is matched, but drops the click that
// lifting over the lone button would give.
TEST_F(ClickAndDrag, CancellingLiftsEveryPointerWithoutClicks) {
    PointerInput& p = ui.pointer();
    p.Down(1, {150, 650});
    p.Down(2, {450, 300});
    p.Move(2, {300, 300});
    p.CancelAll();
    EXPECT_FALSE(lone->pressed());
    EXPECT_FALSE(scroll->dragging());
    EXPECT_EQ(probe.calls, (Strings{"Say begin", "Say end"}));
    EXPECT_EQ(p.downCount(), 0);
    // A second down on an id already down lifts the first without a click.
    p.Down(3, {150, 650});
    p.Down(3, {150, 650});
    p.Up(3, {150, 650});
    EXPECT_EQ(probe.calls, (Strings{"Say begin", "Say end", "Say lone"}));
}

TEST_F(ClickAndDrag, PointersBeyondTheTrackedNumberAreIgnored) {
    PointerInput& p = ui.pointer();
    // A pointer down over empty space still takes a place, so these reach the limit without
    // pressing a widget.
    for (int id = 0; id < PointerInput::kMaxPointers; ++id) p.Down(id, {1200, 650});
    p.Down(99, {150, 650});
    EXPECT_FALSE(lone->pressed());
    p.Up(99, {150, 650});
    EXPECT_TRUE(probe.calls.empty());
    // Lifting one pointer frees its place. Id 99 is then accepted, so the limit is on how many are
    // down, not on the id's value.
    p.Up(0, {1200, 650});
    p.Down(99, {150, 650});
    EXPECT_TRUE(lone->pressed());
}

// The press call destroys the canvas, and the pressed button with it, during Down. Move and Up
// then arrive for a pointer whose object is gone. After Down the member lone dangles, so it must
// not be read again.
TEST_F(ClickAndDrag, AHandlerEndingThePressedObjectIsSafe) {
    probe.victim = ui.scene().Find("/Canvas");
    ASSERT_TRUE(lone->AddCall(Button::Event::Press, probe, "Vanish"));
    ui.pointer().Down(1, {150, 650});
    ui.pointer().Move(1, {300, 650});
    ui.pointer().Up(1, {300, 650});
    EXPECT_EQ(probe.calls, Strings{"Vanish"});
    EXPECT_EQ(NameAt(ui, {150, 650}), "nothing");
}

}  // namespace
}  // namespace ss::test
