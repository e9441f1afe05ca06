/*
 * Loads interface scenes from fixture files and checks that the widgets they describe work, or
 * that a bad file is refused with useful messages. A test loads a scene, activates it in the
 * engine held by ui, then taps and looks objects up by path. The scene that ui itself prepared
 * stays dormant here, so lookups must go through the engine's active scene and not through
 * ui.scene().
 */
#include <gtest/gtest.h>

#include "engine/scene/content_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace ss::test {
namespace {

class UiContentTest : public testing::Test {
  protected:
    UiContentTest() : files(std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/ui") {
        UiProbe::Register();
    }
    // Returns null when the file is refused, with the reasons gathered in errors. The scene is not
    // live yet: the caller must activate it before tapping.
    std::unique_ptr<Scene> Load(const std::string& file) {
        return LoadSceneContent(ui.engine, files, BuildEntry{"Hud", file, 0}, errors);
    }
    UiScene ui;
    ContentFiles files;
    ContentErrors errors;
};

TEST_F(UiContentTest, LayoutsFromContentAreTouchableAndBound) {
    std::unique_ptr<Scene> scene = Load("hud.json");
    ASSERT_TRUE(scene) << errors.Summary("hud");
    ui.engine.ActivateScene(std::move(scene));
    Scene& s = ui.engine.activeScene();
    UiProbe& probe = *s.Find("/Probe")->GetComponent<UiProbe>();

    // Instances keep the template's target and override the call.
    ui.Tap(1, {340, 360});
    ui.Tap(1, {640, 360});  // through the overlay, which takes no touches
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Level 1", "Level 2"}));

    // The caption's centre is (340, 360), the first tap's position, so that tap also had to pass
    // from the label to its button.
    const Rect r = s.Find("/Canvas/Level1/Caption")->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_TRUE(Near(r, {240, 310, 200, 100})) << Show(r);
    const Text& caption = *s.Find("/Canvas/Level2/Caption")->GetComponent<Text>();
    EXPECT_EQ(caption.text, "Level");
    EXPECT_EQ(caption.alignment, Text::Alignment::MiddleCenter);
    EXPECT_EQ(s.Find("/Canvas/Level1")->GetComponent<Image>()->color,
              glm::vec4(1.0f, 0.8f, 0.0f, 1.0f));

    EXPECT_EQ(s.Find("/Canvas/Health")->GetComponent<Slider>()->value(), 75.0f);
    const Image& overlay = *s.Find("/Canvas/Overlay")->GetComponent<Image>();
    EXPECT_EQ(overlay.fillAmount(), 1.0f);
    EXPECT_EQ(overlay.fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(overlay.fillOrigin, 3);
}

TEST_F(UiContentTest, BadCallsAndOptionsRefuseTheFileWithTheirPlaces) {
    EXPECT_FALSE(Load("bad_options.json"));
    const std::string summary = errors.Summary("bad_options");
    EXPECT_NE(summary.find("/Canvas/Resume: Button: onClick call 1 'Resme': neither /Probe nor its "
                           "components have an operation 'Resme'"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("/Canvas/Bar: Image: fillMethod 5 is not one of"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("bad_options.json"), std::string::npos) << summary;
}

}  // namespace
}  // namespace ss::test
