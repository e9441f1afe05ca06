// Every touch target of every screen a player meets, measured on the shipped
// scenes at the window shapes the game is played on: 1280 x 720, a 20:9 phone
// (2400 x 1080, with a camera cutout on either side and the gesture bar at
// the bottom), a 4:3 tablet (1024 x 768) and 854 x 480. Each target is at
// least 44 x 44 pixels (a fingertip) and lies wholly inside the safe area,
// with the on-screen controls at the smallest and the largest size the
// settings allow. Panels that are hidden until a moment of play (pause, the
// result panels, the other forms' controls, page 2) are measured too, as
// laid out by their content.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "game/register_game_types.h"
#include "game/ui/controls_look.h"
#include "game/ui/settings_panel.h"
#include "game/ui/ui_manager.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/register_kit_types.h"

namespace ss::test {
namespace {

constexpr float kFingertip = 44.0f;  // pixels

struct WindowShape {
    const char* name;
    glm::vec2 pixels;
    glm::vec4 insets;  // left, top, right, bottom, in pixels
};

const WindowShape kShapes[] = {
    {"1280 x 720", {1280, 720}, {0, 0, 0, 0}},
    {"20:9 phone", {2400, 1080}, {96, 0, 96, 40}},
    {"4:3 tablet", {1024, 768}, {0, 0, 0, 0}},
    {"854 x 480", {854, 480}, {0, 0, 0, 0}},
};

std::string Describe(const Rect& r) {
    // Appended piece by piece: GCC 12 warns falsely of an overlapping copy
    // in one long sum of temporaries.
    std::string s = "(";
    s += std::to_string(int(r.x));
    s += ", ";
    s += std::to_string(int(r.y));
    s += ", ";
    s += std::to_string(int(r.width));
    s += " x ";
    s += std::to_string(int(r.height));
    s += ")";
    return s;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool TakesTouches(const GameObject& g) {
    for (const auto& c : g.components())
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

// The scroll strip's viewport that `g` scrolls in, if any.
const RectTransform* ScrollViewportOf(const GameObject& g) {
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<ScrollRect>())
            return t->gameObject().GetComponent<RectTransform>();
    return nullptr;
}

class Screens {
  public:
    Screens() {
        RegisterKitTypes();
        game::RegisterGameTypes();
    }
    // A fresh engine on the shipped content with the ads shown as in a window.
    Engine& Fresh() {
        store_ = std::make_unique<SettingsStore>(std::filesystem::path());
        store_->SetInt("CurrentLevel", 1);
        store_->SetInt("UnlockedLevels", 19);
        engine_ = std::make_unique<Engine>();
        engine_->SetStore(store_.get());
        const std::string content = std::string(STEELSTRIDE_SOURCE_DIR) + "/content";
        EXPECT_TRUE(engine_->scenes().SetContentRoot(content));
        ads::AdNetworks& ads = ads::AdNetworks::Of(*engine_);
        EXPECT_TRUE(ads.LoadConfig(content));
        ads.SetOnScreen(true);
        return *engine_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60.0);
    }

  private:
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Engine> engine_;
};

struct Screen {
    const char* name;
    std::function<void(Screens&, Engine&)> open;
    bool controls = false;  // carries the resizable on-screen controls
};

void LoadOrFail(Engine& e, const char* scene) {
    ASSERT_TRUE(e.scenes().LoadSceneNow(scene)) << e.scenes().lastError();
}

void OpenSettings(Engine& e) {
    bool opened = false;
    e.activeScene().ForEachObject([&](GameObject& g) {
        if (auto* open = g.GetComponent<game::OpenSettings>(); open && !opened) {
            open->Open();
            opened = true;
        }
    });
    ASSERT_TRUE(opened);
}

const Screen kScreens[] = {
    {"splash with its ad",
     [](Screens& s, Engine& e) {
         ASSERT_TRUE(e.scenes().LoadSceneNow(0)) << e.scenes().lastError();
         s.Frames(90);
         ASSERT_NE(e.persistentScene().Find("/FullScreenAd/Card/Close"), nullptr);
     }},
    {"consent dialog",
     [](Screens& s, Engine& e) {
         LoadOrFail(e, "Consent");
         s.Frames(2);
     }},
    {"main menu with an interstitial",
     [](Screens& s, Engine& e) {
         LoadOrFail(e, "MainMenu");
         s.Frames(2);
         ads::HouseAdDesk& desk = ads::AdNetworks::Of(e).desk();
         ASSERT_TRUE(desk.ShowFullScreen(ads::Network::AdMob, ads::Format::Interstitial,
                                         desk.config().houseAds[1], nullptr));
         s.Frames(1);
     }},
    {"settings over the main menu",
     [](Screens& s, Engine& e) {
         LoadOrFail(e, "MainMenu");
         s.Frames(2);
         OpenSettings(e);
         s.Frames(1);
     }},
    {"level select",
     [](Screens& s, Engine& e) {
         LoadOrFail(e, "LevelSelection");
         s.Frames(120);  // the strip settles on level 1
     }},
    {"level in play with every panel",
     [](Screens& s, Engine& e) {
         LoadOrFail(e, "GamePlay");
         s.Frames(3);
         e.activeScene().Find("/UIManager")->GetComponent<game::UIManager>()->DisableInitialStory();
         s.Frames(3);
     },
     true},
};

TEST(TouchTargets, EveryTargetIsAFingertipWideAndInsideTheSafeAreaOnEveryShape) {
    Screens screens;
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        Engine& e = screens.Fresh();
        screen.open(screens, e);
        if (HasFatalFailure()) return;
        // The smallest and largest sizes the settings give the controls.
        const std::vector<float> sizes =
            screen.controls ? std::vector<float>{0.7f, 1.3f} : std::vector<float>{1.0f};
        for (const float size : sizes) {
            SCOPED_TRACE("controls at " + std::to_string(int(size * 100)) + " %");
            // As ControlsLook sets it when a group shows.
            for (Scene* scene : {&e.activeScene(), &e.persistentScene()})
                scene->ForEachObject([&](GameObject& g) {
                    if (g.GetComponent<game::ControlsLook>())
                        g.transform().SetLocalScale({size, size, 1.0f});
                });
            for (const WindowShape& shape : kShapes) {
                SCOPED_TRACE(shape.name);
                UiSystem& ui = UiSystem::Of(e);
                ui.SetScreenPixels(shape.pixels);
                ui.SetSafeAreaInsets(shape.insets);
                const Rect safe = ui.safeAreaPixels();
                int measured = 0;
                for (Scene* scene : {&e.activeScene(), &e.persistentScene()})
                    scene->ForEachObject([&](GameObject& g) {
                        if (!TakesTouches(g)) return;
                        const RectTransform* box = g.GetComponent<RectTransform>();
                        const Canvas* canvas = RootCanvasOf(g);
                        if (!box || !canvas || !canvas->overlay()) return;
                        const Rect r = box->PixelRect();
                        // A backdrop over the whole window (a tap beside a
                        // card closes it) is no target to aim at.
                        if (r.width >= shape.pixels.x - 1 && r.height >= shape.pixels.y - 1) return;
                        if (const RectTransform* view = ScrollViewportOf(g)) {
                            // Scrolled out of its strip: not on the screen now.
                            const Rect v = view->PixelRect();
                            if (!Overlaps(r, v)) return;
                            EXPECT_TRUE(Inside(r, v)) << g.Path() << " " << Describe(r)
                                                      << " is cut by its strip " << Describe(v);
                        }
                        ++measured;
                        EXPECT_GE(r.width, kFingertip - 0.01f) << g.Path() << " " << Describe(r);
                        EXPECT_GE(r.height, kFingertip - 0.01f) << g.Path() << " " << Describe(r);
                        EXPECT_TRUE(Inside(r, safe)) << g.Path() << " " << Describe(r)
                                                     << " outside the safe area " << Describe(safe);
                    });
                EXPECT_GT(measured, 0);
            }
        }
    }
}

}  // namespace
}  // namespace ss::test
