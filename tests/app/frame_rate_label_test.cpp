// The frames-per-second label: its figure from real frame times about twice
// a second, shown and hidden by F3 (and from launch by --fps), through scene
// loads, and never over a control or in the way of a touch.
#include "app/window/frame_rate_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/window_input.h"
#include "engine/core/game_object.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_walk.h"
#include "game/register_game_types.h"
#include "game/settings/player_settings.h"
#include "game/ui/ui_manager.h"
#include "kits/register_kit_types.h"

namespace ss::app {
namespace {

TEST(FrameRateMeter, ReadsWholeFramesPerSecondEveryHalfSecond) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        int reading;  // after the frames
        int newFigures;
    };
    const Case cases[] = {
        {"60 Hz, a half second", std::vector<double>(30, 1.0 / 60.0), 60, 1},
        {"60 Hz, just short of it", std::vector<double>(29, 1.0 / 60.0), -1, 0},
        {"30 Hz, two periods", std::vector<double>(30, 1.0 / 30.0), 30, 2},
        {"a hitch of a whole second", {1.0}, 1, 1},
        {"no time, or time backwards, counts nothing", {0.0, -0.5, 0.0}, -1, 0},
        {"144 Hz", std::vector<double>(72, 1.0 / 144.0), 144, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRateMeter m;
        int figures = 0;
        for (double dt : c.frames) figures += m.Add(dt) ? 1 : 0;
        EXPECT_EQ(m.perSecond(), c.reading);
        EXPECT_EQ(figures, c.newFigures);
    }
}

struct Gameplay {
    SettingsStore store{std::filesystem::path()};
    Engine engine;
    Gameplay() {
        RegisterKitTypes();
        game::RegisterGameTypes();
        store.SetInt("CurrentLevel", 1);
        engine.SetStore(&store);
    }
    ~Gameplay() { engine.SetStore(nullptr); }
    bool Load(const char* scene) {
        if (!engine.scenes().SetContentRoot(std::string(STEELSTRIDE_SOURCE_DIR) + "/content"))
            return false;
        if (!engine.scenes().LoadSceneNow(scene)) return false;
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
        return true;
    }
};

TEST(FrameRateLabel, F3ShowsAndHidesItAndItStaysThroughSceneLoads) {
    Gameplay g;
    ASSERT_TRUE(g.Load("GamePlay"));
    FrameRateLabel label(g.engine);
    EXPECT_EQ(label.object(), nullptr) << "nothing made until asked for";

    WindowInput input(g.engine);
    auto f3 = [&] {
        WindowInput::Requests requests;
        input.KeyDown(SDLK_F3, 0, requests);
        input.KeyUp(SDLK_F3);
        if (requests.toggleFrameRate) label.Toggle();
    };
    f3();
    ASSERT_TRUE(label.shown());
    ASSERT_NE(label.object(), nullptr);
    EXPECT_TRUE(label.object()->activeInHierarchy());
    Text* text = label.object()->transform().GetChild(0)->gameObject().GetComponent<Text>();
    EXPECT_EQ(text->text, "-- FPS");
    for (int i = 0; i < 30; ++i) label.Frame(1.0 / 50.0);
    EXPECT_EQ(text->text, "50 FPS");

    ASSERT_TRUE(g.engine.scenes().LoadSceneNow("MainMenu"));
    g.engine.Frame(1.0 / 60.0);
    ASSERT_NE(label.object(), nullptr) << "kept by the scene that outlasts loads";
    EXPECT_TRUE(label.object()->activeInHierarchy());

    f3();
    EXPECT_FALSE(label.shown());
    EXPECT_FALSE(label.object()->activeInHierarchy());
    f3();
    EXPECT_TRUE(label.object()->activeInHierarchy());
    EXPECT_EQ(text->text, "-- FPS") << "a fresh count after showing again";

    // F3 is the label's: no action can be bound to it.
    game::PlayerSettings& settings = game::PlayerSettings::Of(g.engine);
    const int fire = *game::PlayerSettings::ActionNamed("FireBullets");
    settings.BindKey(fire, SDLK_F3);
    EXPECT_EQ(settings.Key(fire), SDLK_SPACE);
}

// On every window and phone shape, over the robot's controls and the car's,
// the label overlaps no control, and a tap on it reaches what lies under it.
TEST(FrameRateLabel, CoversNoControlOnEveryShape) {
    Gameplay g;
    ASSERT_TRUE(g.Load("GamePlay"));
    g.engine.activeScene()
        .Find("/UIManager")
        ->GetComponent<game::UIManager>()
        ->DisableInitialStory();
    g.engine.activeScene().Find("/DriveCanvas")->SetActive(true);  // the car's pedals too
    for (int i = 0; i < 3; ++i) g.engine.Frame(1.0 / 60.0);
    FrameRateLabel label(g.engine);
    label.SetShown(true);
    GameObject& shown = label.object()->transform().GetChild(0)->gameObject();
    for (const glm::vec2 screen :
         {glm::vec2(2400, 1080), glm::vec2(1024, 768), glm::vec2(854, 480), glm::vec2(1280, 720)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + " x " + std::to_string(int(screen.y)));
        UiSystem::Of(g.engine).SetScreenPixels(screen);
        const Rect l = shown.GetComponent<RectTransform>()->PixelRect();
        EXPECT_LE(l.y + l.height, screen.y + 0.5f);
        EXPECT_GE(l.y, screen.y / 2) << "bottom";
        EXPECT_LT(l.x, screen.x / 2) << "left";
        int controls = 0;
        for (Canvas* canvas : UiSystem::Of(g.engine).CanvasesInDrawOrder()) {
            WalkCanvas(*canvas, [&](GameObject& o, const UiLayout&) {
                // What takes a touch: a control's own graphic (not the
                // label's, nor a panel over the whole screen).
                const Graphic* graphic = o.GetComponent<Graphic>();
                if (!graphic || !graphic->isRaycastable()) return;
                const Rect r = o.GetComponent<RectTransform>()->PixelRect();
                if (r.width * r.height > screen.x * screen.y / 4) return;
                ++controls;
                EXPECT_FALSE(l.x < r.x + r.width && r.x < l.x + l.width && l.y < r.y + r.height &&
                             r.y < l.y + l.height)
                    << o.Path();
            });
        }
        EXPECT_GT(controls, 10);
        const glm::vec2 centre(l.x + l.width / 2, l.y + l.height / 2);
        EXPECT_NE(UiSystem::Of(g.engine).pointer().Raycast(centre), &shown);
    }
}

}  // namespace
}  // namespace ss::app
