/*
 * Checks the values that images, sliders and text keep: clamping, rounding, fallbacks for bad
 * options, and the names reflection exposes. Each test builds its own scene. Where Go() is called
 * matters: fields written before it are still raw content, while waking the scene checks or
 * applies them, and slider setters called after it clamp at once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace ss::test {
namespace {

// Not a number must give 0. An ordinary clamp would let it through, because comparisons with it
// are false.
TEST(UiWidgetsTest, FillAmountIsKeptBetweenZeroAndOne) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float set, expected;
    } cases[] = {{-0.5f, 0.0f},  {0.0f, 0.0f},
                 {0.25f, 0.25f}, {1.0f, 1.0f},
                 {1.7f, 1.0f},   {inf, 1.0f},
                 {-inf, 0.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    UiScene ui;
    Image& image = ui.MakeCanvas("Canvas").AddComponent<Image>();
    for (const auto& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
    // Through reflection, as the scenario runner and content write it.
    ASSERT_TRUE(SetField(image, "fillAmount", Value(3)).ok);
    EXPECT_EQ(GetField(image, "fillAmount").value, Value(1.0f));
}

// The cooldown overlay's refill: adding frame time x rate reaches exactly 1
// and stays there, so "fill equals 1" is a test a script can make.
TEST(UiWidgetsTest, AGrowingFillStopsAtExactlyOne) {
    UiScene ui;
    Image& overlay = ui.MakeCanvas("Canvas").AddComponent<Image>();
    overlay.SetFillAmount(0.0f);
    int frames = 0;
    while (overlay.fillAmount() != 1.0f && frames < 1000) {
        // A step is 1/120, so about 120 steps fill the image. Rounding may leave the sum just
        // under 1 after 120, hence 121 is allowed. The 1000 frame limit ends the loop if 1 is
        // never reached.
        overlay.SetFillAmount(overlay.fillAmount() + (1.0f / 60.0f) * 0.5f);
        ++frames;
    }
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 121);
    overlay.SetFillAmount(overlay.fillAmount() + 0.1f);
    EXPECT_EQ(overlay.fillAmount(), 1.0f);
}

TEST(UiWidgetsTest, TheOverrideSpriteIsShownWhenSet) {
    UiScene ui;
    Image& image = ui.MakeCanvas("Canvas").AddComponent<Image>();
    image.sprite = "power_button";
    EXPECT_EQ(image.activeSprite(), "power_button");
    image.overrideSprite = "lock";
    EXPECT_EQ(image.activeSprite(), "lock");
    image.overrideSprite.clear();
    EXPECT_EQ(image.activeSprite(), "power_button");
}

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set, expected;
};

TEST(UiWidgetsTest, SliderValuesStayInTheirRange) {
    const SliderCase cases[] = {
        {"inside", 0, 100, false, 50, 50},
        {"above the maximum", 0, 100, false, 150, 100},
        {"below the minimum", 0, 100, false, -3, 0},
        {"the countdown's last negative remainder", 0, 90, false, -0.016f, 0},
        {"whole numbers round", 0, 4, true, 2.6f, 3},
        {"not a number reads as the minimum", 10, 20, false,
         std::numeric_limits<float>::quiet_NaN(), 10},
        {"an inverted range still bounds", 10, 0, false, 20, 10},
    };
    for (const SliderCase& c : cases) {
        // A fresh scene for each case keeps one case's range and value from affecting the next.
        UiScene ui;
        Slider& s = ui.MakeCanvas("Canvas").AddComponent<Slider>();
        ui.Go();
        s.SetWholeNumbers(c.whole);
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        // Set last, when the range is final. With the inverted range, minimum 10 and maximum 0,
        // setting 20 gives 10, the larger of the two bounds.
        s.SetValue(c.set);
        EXPECT_EQ(s.value(), c.expected) << c.name;
    }
}

// The clamp overwrites the stored value: 80 becomes 50 when the maximum drops to 50, and raising
// the maximum again does not bring 80 back. The fraction is then 50 of 100, or 0.5.
TEST(UiWidgetsTest, LoweringASlidersMaximumClampsItsValueForGood) {
    UiScene ui;
    Slider& health = ui.MakeCanvas("Canvas").AddComponent<Slider>();
    ui.Go();
    health.SetMaxValue(100);
    health.SetValue(80);
    EXPECT_FLOAT_EQ(health.normalizedValue(), 0.8f);
    health.SetMaxValue(50);
    EXPECT_EQ(health.value(), 50);
    health.SetMaxValue(100);
    EXPECT_EQ(health.value(), 50);
    EXPECT_FLOAT_EQ(health.normalizedValue(), 0.5f);
}

// Content sets fields in the order written; a value written before its
// maximum must survive.
TEST(UiWidgetsTest, ContentMaySetASlidersValueBeforeItsRange) {
    UiScene ui;
    Slider& s = ui.MakeCanvas("Canvas").AddComponent<Slider>();
    ASSERT_TRUE(SetField(s, "value", Value(50)).ok);
    ASSERT_TRUE(SetField(s, "maxValue", Value(100)).ok);
    // Both fields are in place before the slider wakes, so 50 is judged against 100 and not
    // against the range it had when it was written.
    ui.Go();
    EXPECT_EQ(s.value(), 50);
    EXPECT_EQ(GetField(s, "maxValue").value, Value(100.0f));
}

TEST(UiWidgetsTest, ASliderDrivesItsFillAndHandleBoxes) {
    UiScene ui;
    GameObject& canvas = ui.MakeCanvas("Canvas");
    GameObject& bar = ui.Box("Bar", canvas, {100, 100, 200, 20});
    Slider& s = bar.AddComponent<Slider>();
    GameObject& fill = ui.scene().CreateObject("Fill", &bar.transform());
    RectTransform& fillBox = fill.AddComponent<RectTransform>();
    // With no size of its own the box spans exactly its anchors, here the whole bar, so its
    // rectangle shows just what the slider does to it.
    fillBox.anchorMin = {0, 0};
    fillBox.anchorMax = {1, 1};
    fillBox.sizeDelta = {0, 0};
    s.fillRect = &fillBox;
    ui.Go();
    s.SetMaxValue(4);
    s.SetValue(1);
    // The bar spans x 100 to 300. A value of 1 in 4 fills 50 units from the left; from the right,
    // 3 in 4 fills 150 units and so starts at 150.
    EXPECT_TRUE(Near(fillBox.CanvasRect(), {100, 100, 50, 20})) << Show(fillBox.CanvasRect());
    s.direction = Slider::Direction::RightToLeft;
    s.SetValue(3);
    EXPECT_TRUE(Near(fillBox.CanvasRect(), {150, 100, 150, 20})) << Show(fillBox.CanvasRect());
}

// The names the game, content and the scenario runner use.
TEST(UiWidgetsTest, WidgetsReflectTheirUsualNames) {
    UiScene ui;
    GameObject& g = ui.MakeCanvas("Canvas");
    // The order matters: the object numbers in the cases below index this array.
    const Object* objects[] = {&g.AddComponent<Image>(), &g.AddComponent<Button>(),
                               &g.AddComponent<Slider>(), &g.AddComponent<Text>()};
    const struct {
        int object;
        const char* field;
    } cases[] = {{0, "color"},         {0, "sprite"},   {0, "overrideSprite"}, {0, "fillAmount"},
                 {0, "raycastTarget"}, {0, "enabled"},  {1, "interactable"},   {1, "enabled"},
                 {2, "value"},         {2, "minValue"}, {2, "maxValue"},       {3, "text"},
                 {3, "color"}};
    for (const auto& c : cases)
        EXPECT_TRUE(GetField(*objects[c.object], c.field).ok)
            << TypeRegistry::Get().Of(*objects[c.object])->name << "." << c.field;
    const char* buttonOps[] = {"OnPointerClick", "OnPointerDown", "OnPointerUp"};
    for (const char* op : buttonOps)
        EXPECT_NE(TypeRegistry::Get().Find("Button")->FindOperation(op, 0), nullptr) << op;
}

TEST(UiWidgetsTest, OptionsOutOfRangeAreReportedAndFallBackToDefaults) {
    UiScene ui;
    GameObject& canvas = ui.MakeCanvas("Canvas");
    GameObject& g = ui.Box("Bar", canvas, {0, 0, 10, 10});
    Image& image = g.AddComponent<Image>();
    image.fillMethod = static_cast<Image::FillMethod>(7);
    Text& label = ui.Box("Label", canvas, {0, 0, 10, 10}).AddComponent<Text>();
    label.alignment = static_cast<Text::Alignment>(-1);
    // Must exist before Go(), because the bad options are reported while the scene wakes.
    log::Capture capture;
    ui.Go();
    EXPECT_TRUE(capture.Contains("Image /Canvas/Bar: fillMethod 7 is not one of"));
    EXPECT_TRUE(capture.Contains("Text /Canvas/Label: alignment -1 is not one of"));
    EXPECT_EQ(image.fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(label.alignment, Text::Alignment::UpperLeft);
    // The same rules, for the content loader.
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = 3;
    EXPECT_EQ(Image::Problems(image), "");
    // The origins allowed depend on the fill method: 3 is accepted for Radial360 but reported for
    // Vertical, although the origin itself has not changed.
    image.fillMethod = Image::FillMethod::Vertical;
    EXPECT_NE(Image::Problems(image).find("fillOrigin 3"), std::string::npos);
}

}  // namespace
}  // namespace ss::test
