/*
 * Checks how a button turns its lists of call texts and targets into calls on other objects, and
 * when presses, releases and clicks run them. A test fills the lists, then starts the scene with
 * Go, which resolves each text against the target at the same index and logs the ones that cannot
 * be made. After that, fingers go through the scene's pointer input, or the button's pointer
 * operations are called directly. The probe is the usual target and notes each operation it
 * receives in its calls list, which is what the tests compare.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace ss::test {
namespace {

using Strings = std::vector<std::string>;

// A canvas with one button, a probe that records calls and a spare target object. The members are
// set up in the order they are declared, so ui must come first, canvas before buttonObject, and
// buttonObject before button. The button covers x 100 to 300 and y 100 to 200, so the fingers used
// below, such as (150, 150) and (250, 150), land on it.
class ButtonTest : public testing::Test {
  protected:
    ButtonTest()
        : canvas(ui.MakeCanvas("Canvas")),
          probe(ui.Probe()),
          target(ui.scene().CreateObject("Target")),
          buttonObject(ui.Touchable("Btn", canvas, {100, 100, 200, 100})),
          button(buttonObject.AddComponent<Button>()) {}

    UiScene ui;
    GameObject& canvas;
    UiProbe& probe;
    GameObject& target;
    GameObject& buttonObject;
    Button& button;
};

TEST_F(ButtonTest, ClickCallsRunInOrderWithTheirArguments) {
    // Each text is an operation name with at most one argument. Spaces around the name and the
    // argument are dropped, quotes let an argument hold brackets of its own, and null is a valid
    // object argument. A path may start at the root or at the button: '..' from /Canvas/Btn is
    // /Canvas.
    button.onClick = {"Ping",           "Level(3)",         "Scale(2.5)",
                      "Flag(true)",     "Say(hello world)", "Say(\"(quoted)\")",
                      "Point(/Target)", "Point(..)",        "Point(null)",
                      " Level ( -7 ) "};
    // Calls and targets are paired by index, so whatever is added to one list below must be added
    // to the other.
    button.onClickTargets.assign(button.onClick.size(), Ref<Object>(&probe));
    // The probe's object rather than the probe: its first component with the
    // operation is called; SetActive is the object's own.
    button.onClick.push_back("Ping");
    button.onClickTargets.push_back(&probe.gameObject());
    button.onClick.push_back("SetActive(false)");
    button.onClickTargets.push_back(&target);
    log::Capture capture;
    ui.Go();
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
    // Starting the scene only resolves the calls; none has run yet.
    EXPECT_TRUE(target.activeSelf());

    ASSERT_TRUE(CallOperation(button, "OnPointerClick", {}).ok);
    // Twelve calls give eleven entries, because the last one goes to the target object and shows
    // in its active flag instead.
    EXPECT_EQ(probe.calls, (Strings{"Ping", "Level 3", "Scale 2.500000", "Flag true",
                                    "Say hello world", "Say (quoted)", "Point /Target",
                                    "Point /Canvas", "Point null", "Level -7", "Ping"}));
    EXPECT_FALSE(target.activeSelf());
}

// The problem text is looked for twice: in what Problems returns, and in the log behind the
// button's path, the list name and the call's position.
struct BadCall {
    const char* call;
    bool withTarget;
    const char* problem;
};

// Each bad call is reported with the button, the list and the call, and is
// dropped; the good call after it still runs.
TEST(ButtonBindingTest, CallsThatCannotBeMadeAreReportedAndDropped) {
    const BadCall cases[] = {
        {"Resme", true, "UiProbe on /Probe has no operation 'Resme'"},
        {"Level", true, "UiProbe on /Probe has no operation 'Level' taking 0 argument(s)"},
        {"Ping(1)", true, "UiProbe on /Probe has no operation 'Ping' taking 1 argument(s)"},
        {"Level(abc)", true, "argument 'abc' is not an integer"},
        {"Level(1.5)", true, "argument '1.5' is not an integer"},
        {"Scale(fast)", true, "argument 'fast' is not a number"},
        {"Flag(yes)", true, "argument 'yes' is not true or false"},
        {"Point(/Nowhere)", true, "argument '/Nowhere' leads to no object"},
        {"Bad Name", true, "expected Operation or Operation(argument)"},
        {"Level(3", true, "expected Operation or Operation(argument)"},
        {"Ping", false, "no target"},
    };
    for (const BadCall& c : cases) {
        // A new scene for each case, so that no recorded call or logged line carries over to the
        // next.
        UiScene ui;
        GameObject& canvas = ui.MakeCanvas("Canvas");
        UiProbe& probe = ui.Probe();
        Button& button = ui.Touchable("Btn", canvas, {0, 0, 10, 10}).AddComponent<Button>();
        button.onClick = {c.call, "Level(1)"};
        button.onClickTargets = {c.withTarget ? Ref<Object>(&probe) : Ref<Object>(), &probe};
        // Problems can be asked before the scene starts; the log line comes only with Go.
        EXPECT_NE(Button::Problems(button).find(c.problem), std::string::npos)
            << c.call << ": " << Button::Problems(button);
        log::Capture capture;
        ui.Go();
        // Positions in the message count from 1, so the first entry is call 1.
        const std::string expected =
            std::string("Button /Canvas/Btn: onClick call 1 '") + c.call + "': " + c.problem;
        EXPECT_TRUE(capture.Contains(expected))
            << c.call << ": " << (capture.Lines().empty() ? "nothing" : capture.Lines()[0].text);
        EXPECT_EQ(button.calls(Button::Event::Click).size(), 1u) << c.call;
        button.OnPointerClick();
        EXPECT_EQ(probe.calls, Strings{"Level 1"}) << c.call;
    }
}

TEST_F(ButtonTest, MoreCallsThanTargetsIsReported) {
    button.onClick = {"Ping", "Ping"};
    button.onClickTargets = {&probe};
    log::Capture capture;
    ui.Go();
    // Two reports are expected: one for the lists as a whole and one for the call left without a
    // target. The call that has a target still runs.
    EXPECT_TRUE(capture.Contains("Button /Canvas/Btn: onClick: 2 call(s) but 1 target(s)"));
    EXPECT_TRUE(capture.Contains("onClick call 2 'Ping': no target"));
    button.OnPointerClick();
    EXPECT_EQ(probe.calls, Strings{"Ping"});
}

TEST_F(ButtonTest, CallsAddedFromCodeAreCheckedAtOnce) {
    ui.Go();
    EXPECT_TRUE(button.AddCall(Button::Event::Click, probe, "Level", Value(4)));
    // A whole number is accepted where the operation takes a fraction, and arrives as 2.000000.
    EXPECT_TRUE(button.AddCall(Button::Event::Click, probe, "Scale", Value(2)));
    log::Capture capture;
    // A refused call returns false, is logged under its operation name and is not added, so the
    // click below makes two calls, not three.
    EXPECT_FALSE(button.AddCall(Button::Event::Click, probe, "Level", Value("x")));
    EXPECT_TRUE(capture.Contains("Button /Canvas/Btn: onClick call 'Level'"));
    button.OnPointerClick();
    EXPECT_EQ(probe.calls, (Strings{"Level 4", "Scale 2.000000"}));
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicksAndPresses) {
    button.onClick = {"Ping"};
    button.onClickTargets = {&probe};
    button.onPress = {"Flag(true)"};
    button.onPressTargets = {&probe};
    ui.Go();
    button.interactable = false;
    EXPECT_FALSE(GetField(button, "isInteractable").value.As<bool>());
    // Both ways in are tried while the button is locked: a finger through the pointer input, then
    // the button's own operations.
    ui.Tap(1, {150, 150});
    button.OnPointerDown();
    button.OnPointerUp();
    button.OnPointerClick();
    EXPECT_TRUE(probe.calls.empty());
    button.interactable = true;
    ui.Tap(1, {150, 150});
    // One tap is a press followed by a click. The release in between leaves no entry because
    // onRelease is empty.
    EXPECT_EQ(probe.calls, (Strings{"Flag true", "Ping"}));
    // Switched off (its object hidden), it cannot be clicked either.
    buttonObject.SetActive(false);
    button.OnPointerClick();
    EXPECT_EQ(probe.calls.size(), 2u);
}

TEST_F(ButtonTest, PressAndReleaseFollowTheFirstAndLastFinger) {
    button.onPress = {"Flag(true)"};
    button.onPressTargets = {&probe};
    button.onRelease = {"Flag(false)"};
    button.onReleaseTargets = {&probe};
    ui.Go();
    PointerInput& pointer = ui.pointer();
    pointer.Down(1, {120, 120});
    EXPECT_TRUE(button.pressed());
    pointer.Down(2, {250, 150});
    // The first finger leaves while the second still holds, so there is no release yet; it comes
    // when the last one lifts.
    pointer.Up(1, {120, 120});
    EXPECT_EQ(probe.calls, Strings{"Flag true"});
    EXPECT_TRUE(button.pressed());
    pointer.Up(2, {250, 150});
    EXPECT_EQ(probe.calls, (Strings{"Flag true", "Flag false"}));
    EXPECT_FALSE(button.pressed());
}

// A press made while interactable gets its release even if the button is
// locked meanwhile, and a hidden button lets go at once, only once.
TEST_F(ButtonTest, AHeldButtonAlwaysGetsOneRelease) {
    button.onPress = {"Flag(true)"};
    button.onPressTargets = {&probe};
    button.onRelease = {"Flag(false)"};
    button.onReleaseTargets = {&probe};
    ui.Go();
    ui.pointer().Down(1, {120, 120});
    // Locking the button does not end a press that has begun. The release is still owed and comes
    // when the finger lifts.
    button.interactable = false;
    ui.pointer().Up(1, {120, 120});
    EXPECT_EQ(probe.calls, (Strings{"Flag true", "Flag false"}));

    button.interactable = true;
    probe.calls.clear();
    ui.pointer().Down(1, {120, 120});
    // Hiding a parent is enough: the release comes during SetActive, with the finger still down.
    // When that finger lifts later, after the canvas is shown again, it adds nothing.
    canvas.SetActive(false);
    EXPECT_EQ(probe.calls, (Strings{"Flag true", "Flag false"}));
    canvas.SetActive(true);
    ui.pointer().Up(1, {120, 120});
    EXPECT_EQ(probe.calls, (Strings{"Flag true", "Flag false"}));
}

// The scenario runner's press, hold and release.
TEST_F(ButtonTest, ScriptedPressesActLikeOneMoreFinger) {
    button.onPress = {"Flag(true)"};
    button.onPressTargets = {&probe};
    button.onRelease = {"Flag(false)"};
    button.onReleaseTargets = {&probe};
    button.onClick = {"Ping"};
    button.onClickTargets = {&probe};
    ui.Go();
    ASSERT_TRUE(CallOperation(button, "OnPointerDown", {}).ok);
    EXPECT_TRUE(GetField(button, "pressed").value.As<bool>());
    ui.pointer().Down(1, {120, 120});
    ui.pointer().Up(1, {120, 120});  // a real finger comes and goes meanwhile
    // A second scripted press does not stack, so the single OnPointerUp below is enough to let go.
    // The real finger's tap gave a click but no release, since the scripted press was still
    // holding.
    ASSERT_TRUE(CallOperation(button, "OnPointerDown", {}).ok);  // already held
    ASSERT_TRUE(CallOperation(button, "OnPointerUp", {}).ok);
    ASSERT_TRUE(CallOperation(button, "OnPointerClick", {}).ok);
    EXPECT_EQ(probe.calls, (Strings{"Flag true", "Ping", "Flag false", "Ping"}));
}

TEST(ButtonCopyTest, ACopiedButtonCallsIntoItsOwnCopy) {
    UiScene ui;
    ui.MakeCanvas("Canvas");
    ui.Go();
    GameObject& card = ui.scene().CreateTemplate("Card");
    UiProbe& cardProbe = card.AddComponent<UiProbe>();
    GameObject& face = ui.scene().CreateObject("Face", &card.transform());
    face.AddComponent<RectTransform>();
    face.AddComponent<Image>();
    Button& b = face.AddComponent<Button>();
    b.onClick = {"Ping"};
    // The target lies inside the template itself. In a copy this reference must lead to the copy's
    // own probe, or every copy would act on the template.
    b.onClickTargets = {&cardProbe};

    GameObject& copy =
        ui.engine.Instantiate(card, {}, {1, 0, 0, 0}, &ui.scene().Find("/Canvas")->transform());
    UiProbe& copyProbe = *copy.GetComponent<UiProbe>();
    Button& copyButton = *copy.transform().GetChild(0)->gameObject().GetComponent<Button>();
    EXPECT_FALSE(copyButton.pressed());
    // The copy was made after the scene started, and its calls work without another Go.
    copyButton.OnPointerClick();
    EXPECT_EQ(copyProbe.calls, Strings{"Ping"});
    EXPECT_TRUE(cardProbe.calls.empty());
}

// A call that ends the button (a scene load from a menu button) stops the
// rest of its calls; nothing is read from the ended button.
TEST_F(ButtonTest, ACallThatEndsTheButtonStopsTheRest) {
    // The probe sits outside the canvas, so it outlives the call and can still be read. After the
    // tap the fixture's canvas, buttonObject and button references must not be used.
    probe.victim = &canvas;
    button.onClick = {"Vanish", "Ping"};
    button.onClickTargets = {&probe, &probe};
    ui.Go();
    ui.Tap(1, {150, 150});
    EXPECT_EQ(probe.calls, Strings{"Vanish"});
    EXPECT_EQ(ui.scene().Find("/Canvas"), nullptr);
    ui.Tap(1, {150, 150});
    EXPECT_EQ(probe.calls, Strings{"Vanish"});
}

}  // namespace
}  // namespace ss::test
