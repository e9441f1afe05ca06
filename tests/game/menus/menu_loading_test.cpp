// The main menu's and level select's loads: the bars, the missing-bar line,
// the interstitial rule and its order against the load, a failed load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/async_load.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "kits/browser/browser.h"
#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

namespace fs = std::filesystem;
using game::LevelSelection;
using game::MainMenu;

// Stands in for the ad manager: counts interstitials and notes whether a
// scene load was already under way when one was asked for.
class AdProbe : public Behaviour {
  public:
    // The menus cannot know this test class, so the call is registered by name for them to reach
    // it through their admanager reference.
    static void Reflect(TypeBuilder<AdProbe>& t) {
        t.Op("ShowInterstitial", &AdProbe::ShowInterstitial);
    }
    void ShowInterstitial() {
        ++calls;
        // The loading state is noted at the moment of the call. Read after the button's method has
        // returned, it would look the same whichever of the two came first.
        loadingAtCall = engine().scenes().loading();
    }
    int calls = 0;
    bool loadingAtCall = false;
};

// Call this after Load: the object is created in the scene that is active now. The tests read the
// probe before they run on to the next scene, because it belongs to this one.
AdProbe& AddProbe(MenuTest& t) {
    RegisterType<AdProbe, Behaviour>("MenuAdProbe");
    return t.engine().activeScene().CreateObject("AdProbe").AddComponent<AdProbe>();
}

// A copy of the shipped content whose build list lacks some scenes.
class ShortContent {
  public:
    explicit ShortContent(const std::string& buildList) {
        std::random_device rd;
        // A random number in the name keeps test processes that run at the same time out of each
        // other's folders.
        root_ = fs::temp_directory_path() / ("steelstride-menus-" + std::to_string(rd()));
        fs::create_directories(root_);
        fs::copy(fs::path(STEELSTRIDE_SOURCE_DIR) / "content", root_, fs::copy_options::recursive);
        // Written after the copy, so it replaces the shipped build list. The temporary stream
        // closes at the end of this statement, which puts the whole text on disk before an engine
        // reads it.
        std::ofstream(root_ / "build.json") << buildList;
    }
    ~ShortContent() {
        // With an error code the removal reports failure instead of throwing, and a destructor
        // must not throw.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

TEST(MainMenu, StartResetsTheTimeScaleAndKeepsTheScreenAwake) {
    MenuTest t;
    // Set before Load, as a paused level would leave it, so that the menu's start step has
    // something to reset.
    t.engine().time().timeScale = 0.0f;
    ASSERT_TRUE(t.Load("MainMenu"));
    EXPECT_EQ(t.engine().time().timeScale, 1.0f);
    EXPECT_TRUE(t.engine().time().neverSleep);
    // The shipped scene links no ad manager, so the interstitial tests below have to link their
    // probe by hand.
    EXPECT_EQ(t.Get<MainMenu>("/MainMenu").admanager.get(), nullptr);
}

TEST(MainMenu, BarFollowsTheLoadWithinZeroToOne) {
    MenuTest t;
    ASSERT_TRUE(t.Load("MainMenu"));
    MainMenu& menu = t.Get<MainMenu>("/MainMenu");
    Image& bar = t.Get<Image>("/Canvas/LoadingPanel/Bar/Fill");
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    // A few objects per frame, so the bar has many values to show.
    t.engine().scenes().SetRepeatableLoads(8);
    menu.PlayButton();
    // Sharing ownership keeps the load object alive for this test even when the menu that started
    // it goes away with its scene.
    const std::shared_ptr<AsyncLoad> load = menu.asyncLevelLoad;
    ASSERT_TRUE(load);
    int frames = 0;
    // The frame limit ends the loop if the load hangs; the scene check after it then fails instead
    // of the test running forever.
    while (t.sceneName() == "MainMenu" && frames < 600) {
        const float before = load->progress();
        t.Frames(1);
        ++frames;
        // After the switch, the bar belongs to the scene that was left, so it must not be read any
        // more.
        if (t.sceneName() != "MainMenu") break;
        // The frame's update saw the progress from before its end.
        EXPECT_EQ(bar.fillAmount(), std::clamp(before, 0.0f, 1.0f)) << "frame " << frames;
    }
    EXPECT_EQ(t.sceneName(), "LevelSelection");
    // Without this, a load that finished in a frame or two would pass with hardly any bar value
    // compared.
    EXPECT_GT(frames, 5);
}

TEST(LevelSelection, BarShowsTheProgressEveryPhysicsStep) {
    MenuTest t;
    ASSERT_TRUE(t.Load("LevelSelection"));
    LevelSelection& select = t.Get<LevelSelection>("/LevelSelection");
    Image& bar = t.Get<Image>("/Canvas/LoadingPanel/Bar/Fill");
    t.engine().scenes().SetRepeatableLoads(8);
    select.SelectLevel(1);
    const std::shared_ptr<AsyncLoad> load = select.asyncLevelLoad;
    ASSERT_TRUE(load);
    int steps = 0;
    while (t.sceneName() == "LevelSelection") {
        const float before = load->progress();
        // Fixed time moves only when a physics step runs, so comparing it before and after tells
        // whether this frame had one. A rendered frame need not contain a step.
        const double fixedBefore = t.engine().time().fixedTime;
        t.Frames(1);
        if (t.sceneName() != "LevelSelection") break;
        // Frames without a physics step leave the bar as it was.
        if (t.engine().time().fixedTime == fixedBefore) continue;
        ++steps;
        // The step ran before the load moved on in this frame, so the bar shows the progress read
        // beforehand, not the newer value.
        EXPECT_EQ(bar.fillAmount(), before);
    }
    EXPECT_GT(steps, 5);
    EXPECT_EQ(t.sceneName(), "GamePlay");
}

TEST(Menus, MissingBarIsLoggedEveryTimeAndTheLoadGoesOn) {
    enum class Bar { MenuNone, SelectNone, SelectWithoutImage };
    struct Case {
        const char* name;
        Bar bar;
        const char* scene;
        const char* next;
    };
    for (const Case& c :
         {Case{"main menu, no bar", Bar::MenuNone, "MainMenu", "LevelSelection"},
          Case{"level select, no bar", Bar::SelectNone, "LevelSelection", "MainMenu"},
          Case{"level select, bar without image", Bar::SelectWithoutImage, "LevelSelection",
               "MainMenu"}}) {
        MenuTest t;
        ASSERT_TRUE(t.Load(c.scene));
        // Capturing starts after the scene is up, so only lines written during the menu's own load
        // are counted.
        log::Capture capture;
        if (c.bar == Bar::MenuNone) {
            MainMenu& menu = t.Get<MainMenu>("/MainMenu");
            menu.loadingSlider = nullptr;
            menu.PlayButton();
        } else {
            LevelSelection& select = t.Get<LevelSelection>("/LevelSelection");
            // The script's own object carries no image.
            if (c.bar == Bar::SelectWithoutImage)
                select.LoadingFiller = &select.gameObject();
            else
                select.LoadingFiller = nullptr;
            select.BackToMenu();
        }
        // Two frames surely run a physics step and an update while loading.
        t.Frames(2);
        // The load may already have finished within these two frames. The early check applies only
        // while the old scene is active; the check after the full run covers both outcomes.
        if (t.sceneName() == c.scene) {
            EXPECT_GE(capture.Count("Async not loaded!"), 1u) << c.name;
        }
        EXPECT_TRUE(t.RunUntilScene(c.next)) << c.name;
        EXPECT_GE(capture.Count("Async not loaded!"), 1u) << c.name;
    }
}

struct AdCase {
    const char* name;
    DevicePlatform platform;
    int removeAds;
    bool manager;
    int calls;
};

// An empty fixture, there so that the same rows run against both the main menu and level select.
class Interstitial : public ::testing::TestWithParam<AdCase> {};

TEST_P(Interstitial, PlayAsksBeforeTheLoadStarts) {
    const AdCase& c = GetParam();
    MenuTest t;
    t.store().SetInt("RemoveAds", c.removeAds);
    ASSERT_TRUE(t.Load("MainMenu"));
    // The platform changes after the scene has started and must still count, so the menu has to
    // ask for it when the button is pressed.
    Browser::Of(t.engine()).SetPlatform(c.platform);
    MainMenu& menu = t.Get<MainMenu>("/MainMenu");
    // The probe exists in every case, even the one without a manager. There it is just not linked,
    // so 0 calls means that the menu did not go looking for one.
    AdProbe& probe = AddProbe(t);
    if (c.manager) menu.admanager = &probe;
    menu.PlayButton();
    EXPECT_EQ(probe.calls, c.calls);
    // Without a call the flag keeps its starting value of false, which would say nothing about the
    // order.
    if (c.calls) {
        EXPECT_FALSE(probe.loadingAtCall);
    }
    // The load runs the same way in every case.
    EXPECT_TRUE(t.RunUntilScene("LevelSelection"));
}

TEST_P(Interstitial, LevelChoiceAsksAfterTheLoadStarted) {
    const AdCase& c = GetParam();
    MenuTest t;
    t.store().SetInt("RemoveAds", c.removeAds);
    ASSERT_TRUE(t.Load("LevelSelection"));
    Browser::Of(t.engine()).SetPlatform(c.platform);
    LevelSelection& select = t.Get<LevelSelection>("/LevelSelection");
    AdProbe& probe = AddProbe(t);
    if (c.manager) select.admanager = &probe;
    select.SelectLevel(1);
    EXPECT_EQ(probe.calls, c.calls);
    if (c.calls) {
        // The order is the reverse of the main menu's: here the load is already under way when the
        // ad is asked for. Swapping the two calls in SelectLevel would fail this check.
        EXPECT_TRUE(probe.loadingAtCall);
    }
    EXPECT_TRUE(t.RunUntilScene("GamePlay"));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, Interstitial,
    ::testing::Values(AdCase{"Android", DevicePlatform::Android, 0, true, 1},
                      AdCase{"IPhone", DevicePlatform::IOS, 0, true, 1},
                      AdCase{"Desktop", DevicePlatform::Desktop, 0, true, 0},
                      AdCase{"RemoveAdsSet", DevicePlatform::Android, 1, true, 0},
                      AdCase{"NoAdManager", DevicePlatform::Android, 0, false, 0}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST(Menus, FailedLoadGivesTheScreenBack) {
    struct Case {
        const char* name;
        const char* scene;
        const char* buildList;
        const char* broken;  // a scene file spoilt in the copy, or null
        // Tells the two failures apart by the loading panel. If true, the panel is down again when
        // the button's method returns; if false, it is still up then and must go within the next
        // three frames.
        bool failsAtOnce;
        const char* error;
    };
    for (const Case& c : {
             // The scene the menu goes to is not in the build list: the load
             // fails before it starts.
             Case{"menu, no level select", "MainMenu", R"({"scenes": ["MainMenu"]})", nullptr, true,
                  "MainMenu: loading 'LevelSelection' failed"},
             Case{"level select, no gameplay", "LevelSelection",
                  R"({"scenes": ["LevelSelection"]})", nullptr, true,
                  "LevelSelection: loading 'GamePlay' failed"},
             // Its file is broken: the load fails on the way.
             Case{"menu, broken level select", "MainMenu",
                  R"({"scenes": ["MainMenu", "LevelSelection"]})", "LevelSelection", false,
                  "MainMenu: loading 'LevelSelection' failed"},
             Case{"level select, broken gameplay", "LevelSelection",
                  R"({"scenes": ["LevelSelection", "GamePlay"]})", "GamePlay", false,
                  "LevelSelection: loading 'GamePlay' failed"},
         }) {
        // Declared before the engine's MenuTest, so it is destroyed after it and the folder
        // outlasts its user.
        ShortContent content(c.buildList);
        // The broken file opens an array and never closes it, so it cannot be parsed. It still
        // exists and is listed, which lets the load start before it fails.
        if (c.broken)
            std::ofstream(content.root() / "scenes" / (std::string(c.broken) + ".json"))
                << "{\"objects\": [";
        MenuTest t(content.root());
        ASSERT_TRUE(t.Load(c.scene));
        log::Capture capture;
        // The screen works again after a failure: a second try fails the same way.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            if (std::string(c.scene) == "MainMenu")
                t.Get<MainMenu>("/MainMenu").PlayButton();
            else
                t.Get<LevelSelection>("/LevelSelection").SelectLevel(1);
            EXPECT_EQ(t.Object("/Canvas/LoadingPanel").activeSelf(), !c.failsAtOnce) << c.name;
            t.Frames(3);
            EXPECT_EQ(t.sceneName(), c.scene) << c.name;
            EXPECT_FALSE(t.Object("/Canvas/LoadingPanel").activeSelf()) << c.name;
            // The count must be exactly 1 after the first try and 2 after the second: each failure
            // is logged once, and none is lost or repeated.
            EXPECT_EQ(capture.Count(c.error), static_cast<size_t>(attempt)) << c.name;
        }
    }
}

}  // namespace
}  // namespace ss::test
