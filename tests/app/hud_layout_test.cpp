// The level's interface on phone and window shapes: at 20:9 (2400 x 1080),
// 4:3 (1024 x 768), a small 854 x 480 window and the 1280 x 720 reference,
// with the robot's, the tiger's and the croc's controls in turn, every
// control lies on the screen, each group stays in its corner, and no two of
// them overlap, nor any of them the banner ad or the player's form in the
// middle of the screen. Measured on the shipped
// scene, in pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/register_game_types.h"
#include "game/ui/ui_manager.h"
#include "kits/register_kit_types.h"

namespace ss::test {
namespace {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight, Top };

struct Control {
    const char* path;
    Corner corner;
};

// The HUD and the form buttons, as a player sees them in play in every form
// on foot.
const Control kShared[] = {
    {"/Canvas/HUD/Bars/Health", Corner::TopLeft},
    {"/Canvas/HUD/Bars/Strength", Corner::TopLeft},
    {"/Canvas/HUD/Bars/TotalPTS", Corner::TopLeft},
    {"/Canvas/HUD/GeneralUI/PauseButton", Corner::TopLeft},
    {"/Canvas/ControlCanvas/FormMarkers", Corner::TopLeft},
    {"/Canvas/HUD/GeneralUI/TimeLeft", Corner::Top},
    {"/Canvas/ControlCanvas/TransformButtons/ToBeast", Corner::TopRight},
    {"/Canvas/ControlCanvas/TransformButtons/ToCar", Corner::TopRight},
    {"/Canvas/HUD/MiniMapView", Corner::TopRight},
    {"/Canvas/HUD/JoyStickHolder", Corner::BottomLeft},
    {"/Canvas/ControlCanvas/PowerButtons/Power0", Corner::BottomRight},
    {"/Canvas/ControlCanvas/PowerButtons/Power1", Corner::BottomRight},
    {"/Canvas/ControlCanvas/PowerButtons/Power2", Corner::BottomRight},
    {"/Canvas/ControlCanvas/PowerButtons/Power3", Corner::BottomRight},
};

struct Form {
    const char* controls;  // the form's control set under PlayerControls
    std::vector<const char*> buttons;
};

// Each form's own buttons, all in the bottom-right corner.
const Form kForms[] = {
    {"RobotControls", {"Fire", "Missile", "Stomp", "Kick", "Whack", "Crouching"}},
    {"TigerControls", {"Fire", "Missile", "Gun2", "Right", "Left", "Leap"}},
    {"CrocControls", {"Fire", "Missile", "Sweep", "Flame", "Charge"}},
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
    std::string s = "(";
    return s + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
           std::to_string(int(r.width)) + " x " + std::to_string(int(r.height)) + ")";
}

TEST(HudLayout, ControlsKeepTheirCornersAndNeverOverlapOnEveryShape) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    SettingsStore store{std::filesystem::path()};
    store.SetInt("CurrentLevel", 1);
    Engine engine;
    engine.SetStore(&store);
    ASSERT_TRUE(engine.scenes().SetContentRoot(std::string(STEELSTRIDE_SOURCE_DIR) + "/content"));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("GamePlay")) << engine.scenes().lastError();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    engine.activeScene().Find("/UIManager")->GetComponent<game::UIManager>()->DisableInitialStory();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);

    const std::string sets = "/Canvas/ControlCanvas/PlayerControls/";
    const glm::vec2 shapes[] = {{2400, 1080}, {1024, 768}, {854, 480}, {1280, 720}};
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.controls);
        std::vector<Control> controls(std::begin(kShared), std::end(kShared));
        std::vector<std::string> paths;
        paths.reserve(form.buttons.size());
        for (const Form& f : kForms)
            engine.activeScene().Find(sets + f.controls)->SetActive(&f == &form);
        for (const char* b : form.buttons) paths.push_back(sets + form.controls + "/" + b);
        for (const std::string& p : paths) controls.push_back({p.c_str(), Corner::BottomRight});
        for (const glm::vec2 screen : shapes) {
            SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
            UiSystem::Of(engine).SetScreenPixels(screen);
            std::vector<Rect> rects;
            for (const Control& c : controls) {
                SCOPED_TRACE(c.path);
                GameObject* g = engine.activeScene().Find(c.path);
                ASSERT_NE(g, nullptr);
                ASSERT_TRUE(g->activeInHierarchy());
                const Rect r = g->GetComponent<RectTransform>()->PixelRect();
                rects.push_back(r);
                EXPECT_GE(r.x, 0.0f) << Describe(r);
                EXPECT_GE(r.y, 0.0f) << Describe(r);
                EXPECT_LE(r.x + r.width, screen.x + 0.5f) << Describe(r);
                EXPECT_LE(r.y + r.height, screen.y + 0.5f) << Describe(r);
                const glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
                const bool left = centre.x < screen.x / 2, top = centre.y < screen.y / 2;
                switch (c.corner) {
                    case Corner::TopLeft:
                        EXPECT_TRUE(left && top) << Describe(r);
                        break;
                    case Corner::TopRight:
                        EXPECT_TRUE(!left && top) << Describe(r);
                        break;
                    case Corner::BottomLeft:
                        EXPECT_TRUE(left && !top) << Describe(r);
                        break;
                    case Corner::BottomRight:
                        EXPECT_TRUE(!left && !top) << Describe(r);
                        break;
                    case Corner::Top:
                        EXPECT_NEAR(centre.x, screen.x / 2, 1.0f) << Describe(r);
                        EXPECT_TRUE(top) << Describe(r);
                        break;
                }
            }
            // The banner ad's 320 x 50 canvas units at the top centre.
            const float k = std::exp2((std::log2(screen.x / 1280) + std::log2(screen.y / 720)) / 2);
            const Rect banner{(screen.x - 320 * k) / 2, 0, 320 * k, 50 * k};
            // Where the follow camera shows the player's form, in the middle
            // of the screen: 70 units either side of the centre, from 140 to
            // 360 units above the bottom edge (the robot's feet to above its
            // head). No control covers it.
            const Rect figure{screen.x / 2 - 70 * k, screen.y - 360 * k, 140 * k, 220 * k};
            for (size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(Overlap(rects[i], figure))
                    << controls[i].path << " " << Describe(rects[i]) << " over the player's form "
                    << Describe(figure);
            for (size_t i = 0; i < rects.size(); ++i) {
                EXPECT_FALSE(Overlap(rects[i], banner))
                    << controls[i].path << " " << Describe(rects[i]) << " under the banner";
                for (size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(Overlap(rects[i], rects[j]))
                        << controls[i].path << " " << Describe(rects[i]) << " and "
                        << controls[j].path << " " << Describe(rects[j]);
            }
        }
    }
}

}  // namespace
}  // namespace ss::test
