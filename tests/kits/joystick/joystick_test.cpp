#include "kits/joystick/joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "kits/joystick/virtual_button.h"
#include "kits/register_kit_types.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace ss::test {
namespace {

// A 200 x 200 stick area centred at (200, 500) with a knob, and a fire
// button, on a 1280 x 720 window.
class JoystickTest : public testing::Test {
  protected:
    JoystickTest() {
        // The kit's types are registered before any of its components is added.
        RegisterKitTypes();
        GameObject& canvas = ui.MakeCanvas("Controls");
        GameObject& area = ui.Touchable("Stick", canvas, {100, 400, 200, 200});
        stick = &area.AddComponent<Joystick>();
        GameObject& knob = ui.scene().CreateObject("Knob", &area.transform());
        RectTransform& knobBox = knob.AddComponent<RectTransform>();
        knobBox.sizeDelta = {80, 80};
        // The knob lies over the middle of the stick and would otherwise be in the way of touches
        // meant for the area.
        knob.AddComponent<Image>().raycastTarget = false;
        stick->handle = &knobBox;
        GameObject& fireObject = ui.Touchable("Fire", canvas, {1000, 450, 150, 150});
        fire = &fireObject.AddComponent<VirtualButton>();
        fire->buttonName = "FireBullets";
    }
    glm::vec2 Axes() const {
        return {ui.engine.input().GetAxis("Horizontal"), ui.engine.input().GetAxis("Vertical")};
    }
    glm::vec2 Knob() const { return stick->handle->anchoredPosition; }
    bool Firing() const { return ui.engine.input().GetButton("FireBullets"); }

    // Mutable because the const helpers above need the engine's input through it. The scene owns
    // the controls; the pointers below only refer to them.
    mutable UiScene ui;
    Joystick* stick = nullptr;
    VirtualButton* fire = nullptr;
};

// For values that come out of a division; a released stick is compared with zero exactly.
bool Near(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
}

TEST_F(JoystickTest, DragsBecomeAxesInsideTheUnitCircle) {
    const float d = std::sqrt(0.5f);
    // An axis is the offset from the centre divided by the half size of 100, with y turned round
    // because canvas y grows downwards: (250, 550) gives (0.5, -0.5). An offset longer than 1 is
    // scaled back to length 1, so (400, 300) goes from (2, 2) to (d, d). The dead zone only cuts
    // off: 0.1 becomes 0, but 0.5 stays 0.5 and is not stretched.
    const struct {
        glm::vec2 to;
        float deadZone;
        Joystick::AxisOptions options;
        glm::vec2 axes;
        const char* what;
    } cases[] = {
        {{200, 500}, 0, Joystick::AxisOptions::Both, {0, 0}, "centre"},
        {{300, 500}, 0, Joystick::AxisOptions::Both, {1, 0}, "right edge"},
        {{200, 400}, 0, Joystick::AxisOptions::Both, {0, 1}, "top edge is up"},
        {{250, 550}, 0, Joystick::AxisOptions::Both, {0.5f, -0.5f}, "down and right"},
        {{600, 500}, 0, Joystick::AxisOptions::Both, {1, 0}, "past the edge holds at 1"},
        {{400, 300}, 0, Joystick::AxisOptions::Both, {d, d}, "far corner is normalised"},
        {{210, 500}, 0.2f, Joystick::AxisOptions::Both, {0, 0}, "inside the dead zone"},
        {{250, 500}, 0.2f, Joystick::AxisOptions::Both, {0.5f, 0}, "outside the dead zone"},
        {{250, 450}, 0, Joystick::AxisOptions::Horizontal, {0.5f, 0}, "horizontal only"},
        {{250, 450}, 0, Joystick::AxisOptions::Vertical, {0, 0.5f}, "vertical only"},
    };
    ui.Go();
    for (const auto& c : cases) {
        // The settings are read while a touch is handled, so they can change between cases without
        // a new start.
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.options;
        ui.pointer().Down(1, {200, 500});
        ui.pointer().Move(1, c.to);
        EXPECT_TRUE(Near(Axes(), c.axes)) << c.what << ": " << Axes().x << ", " << Axes().y;
        EXPECT_TRUE(Near(stick->Direction(), c.axes)) << c.what;
        ui.pointer().Up(1, c.to);
        EXPECT_EQ(Axes(), glm::vec2(0.0f)) << c.what << ": released";
    }
}

TEST_F(JoystickTest, TheStickRespondsOnTouchAndTheKnobFollows) {
    stick->handleRange = 0.5f;
    ui.Go();
    ui.pointer().Down(1, {250, 500});  // no move needed
    EXPECT_TRUE(Near(Axes(), {0.5f, 0}));
    // The knob moves by axis times half size times handleRange: 0.5 * 100 * 0.5 = 25.
    EXPECT_TRUE(Near(Knob(), {25, 0}));
    ui.pointer().Move(1, {251, 500});  // one pixel is enough: no drag threshold
    EXPECT_TRUE(Near(Axes(), {0.51f, 0}));
    ui.pointer().Move(1, {200, 450});
    EXPECT_TRUE(Near(Axes(), {0, 0.5f}));
    EXPECT_TRUE(Near(Knob(), {0, 25}));
    // The knob sits inside the area at the input's place.
    const Rect knob = stick->handle->CanvasRect();
    // The knob's own position counts upwards, the canvas downwards. Its centre is at (200, 500 -
    // 25), and half its size of 80 taken off gives the corner (160, 435).
    EXPECT_TRUE(Near(glm::vec2(knob.x, knob.y), {160, 435})) << knob.x << ", " << knob.y;
    ui.pointer().Up(1, {200, 450});
    EXPECT_EQ(Knob(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->held());
}

TEST_F(JoystickTest, WindowScaleDoesNotChangeTheAxes) {
    ui.Go();
    // At twice the size the stick's centre is at (400, 1000) and its half size is 200 pixels, so a
    // move of 100 pixels each way still gives 0.5.
    UiSystem::Of(ui.engine).SetScreenPixels({2560, 1440});
    ui.pointer().Down(1, {400, 1000});
    ui.pointer().Move(1, {500, 900});
    EXPECT_TRUE(Near(Axes(), {0.5f, 0.5f}));
}

// The game's release after a form change: an empty pointer record centres
// the stick, and the finger still down no longer steers it.
TEST_F(JoystickTest, AReleaseWithNoPointerCentresTheStick) {
    ui.Go();
    ui.pointer().Down(1, {290, 500});
    EXPECT_TRUE(Near(Axes(), {0.9f, 0}));
    PointerEventData none;
    // This record names no finger, yet it must end the hold of finger 1.
    stick->OnPointerUp(none);
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->held());
    // Finger 1 was never lifted; at the top edge it would give (0, 1) if it still steered.
    ui.pointer().Move(1, {200, 400});
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
    ui.pointer().Up(1, {200, 400});
    // A new touch steers again; the runner's release works by name too.
    ui.pointer().Down(2, {200, 400});
    EXPECT_TRUE(Near(Axes(), {0, 1}));
    ASSERT_TRUE(CallOperation(*stick, "OnPointerUp", {}).ok);
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, AHiddenStickHoldsNoDirection) {
    ui.Go();
    ui.pointer().Down(1, {290, 500});
    EXPECT_TRUE(Near(Axes(), {0.9f, 0}));
    // Hiding ends the hold and does not just suspend it. Finger 1 stays down, and after the stick
    // is shown again its move to (250, 500) would read 0.5 if the hold were resumed.
    ui.scene().Find("/Controls/Stick")->SetActive(false);
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
    ui.scene().Find("/Controls/Stick")->SetActive(true);
    ui.pointer().Move(1, {250, 500});
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
    // With its image off (the game hides it during a form change) it takes
    // no new touch.
    ui.pointer().Up(1, {250, 500});
    // Only the image is switched off here; the object stays active, but a touch no longer finds
    // it.
    ui.scene().Find("/Controls/Stick")->GetComponent<Image>()->SetEnabled(false);
    ui.pointer().Down(2, {290, 500});
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
}

// The keys (and a controller's stick) write the same axes, only when they
// change: a stick the player is not touching must not wipe them when it is
// hidden or released, or W held through a form change drives nothing.
TEST_F(JoystickTest, AStickNotInUseLeavesTheKeysAxesAlone) {
    ui.Go();
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    PointerEventData none;
    const Case cases[] = {
        {"hidden", [&] { ui.scene().Find("/Controls/Stick")->SetActive(false); }},
        {"released with no pointer", [&] { stick->OnPointerUp(none); }},
        {"shown again", [&] { ui.scene().Find("/Controls/Stick")->SetActive(true); }},
    };
    ui.engine.input().SetAxis("Vertical", 1.0f);  // W held
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Axes(), glm::vec2(0.0f, 1.0f));
    }
    // A stick in use still centres the axes when it lets go.
    ui.pointer().Down(1, {290, 500});
    EXPECT_TRUE(Near(Axes(), {0.9f, 0}));
    ui.scene().Find("/Controls/Stick")->SetActive(false);
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
}

// Steering with one thumb while the other holds fire.
TEST_F(JoystickTest, TheStickAndAButtonWorkAtOnce) {
    ui.Go();
    PointerInput& p = ui.pointer();
    p.Down(1, {200, 500});
    p.Down(2, {1050, 500});
    ui.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(Firing());
    p.Move(1, {300, 500});
    EXPECT_TRUE(Near(Axes(), {1, 0}));
    EXPECT_TRUE(Firing());
    // A third finger landing in the stick's area does not take it over.
    p.Down(3, {100, 500});
    p.Move(3, {150, 450});
    // The first finger keeps the stick. Finger 3 would have given (-0.5, 0.5), and lifting it must
    // not centre the stick either.
    EXPECT_TRUE(Near(Axes(), {1, 0}));
    p.Up(3, {150, 450});
    EXPECT_TRUE(Near(Axes(), {1, 0}));
    p.Up(2, {1050, 500});
    EXPECT_FALSE(Firing());
    // Asked before the next frame, because the release is reported only in the frame in which it
    // happens.
    EXPECT_TRUE(ui.engine.input().GetButtonUp("FireBullets"));
    EXPECT_TRUE(Near(Axes(), {1, 0}));
    p.Up(1, {300, 500});
    EXPECT_EQ(Axes(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, AVirtualButtonIsHeldWhileAnyFingerPressesIt) {
    ui.Go();
    PointerInput& p = ui.pointer();
    p.Down(1, {1050, 500});
    EXPECT_TRUE(ui.engine.input().GetButtonDown("FireBullets"));
    ui.engine.Frame(1.0 / 60.0);
    // The press is reported for one frame, while GetButton stays true for as long as the button is
    // held.
    EXPECT_FALSE(ui.engine.input().GetButtonDown("FireBullets"));
    p.Down(2, {1100, 550});
    // Finger 2 came down before finger 1 lifted, so one holder remains and the button must not let
    // go.
    p.Up(1, {1050, 500});
    EXPECT_TRUE(Firing());
    // Sliding off the button keeps it held until the finger lifts.
    p.Move(2, {700, 100});
    EXPECT_TRUE(Firing());
    p.Up(2, {700, 100});
    EXPECT_FALSE(Firing());
    // Hidden while held, it lets go.
    p.Down(3, {1050, 500});
    ui.scene().Find("/Controls/Fire")->SetActive(false);
    EXPECT_FALSE(Firing());
    // The scenario runner's hold and release.
    ui.scene().Find("/Controls/Fire")->SetActive(true);
    // Called by name without a pointer, a press still counts as a hold until the matching release.
    ASSERT_TRUE(CallOperation(*fire, "OnPointerDown", {}).ok);
    EXPECT_TRUE(Firing());
    ASSERT_TRUE(CallOperation(*fire, "OnPointerUp", {}).ok);
    EXPECT_FALSE(Firing());
}

TEST_F(JoystickTest, BadSettingsAreReportedAndReplaced) {
    fire->buttonName.clear();
    // The value 4 stands for none of the options, as a wrong number in a content file might.
    stick->axisOptions = static_cast<Joystick::AxisOptions>(4);
    EXPECT_EQ(VirtualButton::Problems(*fire), "buttonName is not set");
    log::Capture capture;
    // Starting the scene reports the unknown option and puts Both in its place, so the capture has
    // to be in place first.
    ui.Go();
    EXPECT_TRUE(capture.Contains("Joystick /Controls/Stick: axisOptions 4 is not one of"));
    EXPECT_EQ(stick->axisOptions, Joystick::AxisOptions::Both);
    ui.pointer().Down(1, {1050, 500});
    // The missing name must have been logged by the time the button is pressed.
    EXPECT_TRUE(capture.Contains("VirtualButton /Controls/Fire: no buttonName set"));
}

}  // namespace
}  // namespace ss::test
