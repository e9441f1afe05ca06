#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/ui/image.h"
#include "game/level/game_manager.h"
#include "game/register_game_types.h"
#include "game/ui/ui_manager.h"
#include "kits/browser/browser.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;
using game::UIManager;

bool Muted(GameplayTest& t, const std::string& path) {
    return t.Object(path).GetComponent<AudioSource>()->mute();
}

TEST(Pause, FreezesTimeAndMutesTheStopListAndTheFormsUntilResume) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(3));
    UIManager& ui = t.ui();
    ui.Pause();
    EXPECT_TRUE(t.Active("/Canvas/PausePanel"));
    EXPECT_EQ(t.engine().time().timeScale, 0.0f);
    for (const char* p : {"/Sounds/Typing", "/Sounds/Clips", "/Players/Robot",
                          "/Players/CrocSlot/Rhino", "/Players/PlayerCar"})
        EXPECT_TRUE(Muted(t, p)) << p;
    EXPECT_FALSE(Muted(t, "/GameManager")) << "not on either list";
    ui.Resume();
    EXPECT_FALSE(t.Active("/Canvas/PausePanel"));
    EXPECT_EQ(t.engine().time().timeScale, 1.0f);
    for (const char* p :
         {"/Sounds/Typing", "/Sounds/Clips", "/Players/Robot", "/Players/CrocSlot/Rhino"})
        EXPECT_FALSE(Muted(t, p)) << p;
}

TEST(Pause, AfterDeathTheFormsKeepTheirSoundsButResumeUnmutesEverything) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(3));
    t.gm().ReducePlayerHealth(1000.0f);
    t.ui().Pause();
    EXPECT_TRUE(Muted(t, "/Sounds/Typing"));
    EXPECT_FALSE(Muted(t, "/Players/Robot"));
    t.Object("/Players/Robot").GetComponent<AudioSource>()->SetMute(true);
    t.ui().Resume();
    EXPECT_FALSE(Muted(t, "/Players/Robot"));
}

// An ad manager stand-in: the real one lives in the opening scene.
class FakeAds : public Behaviour {
  public:
    static void Reflect(TypeBuilder<FakeAds>& t) {
        t.Op("ShowInterstitial", &FakeAds::ShowInterstitial).Op("GameplayAd", &FakeAds::GameplayAd);
    }
    void ShowInterstitial() { ++interstitials; }
    void GameplayAd() { ++levelEndAds; }
    int interstitials = 0;
    int levelEndAds = 0;
};

TEST(Pause, AsksTheAdManagerForAnInterstitialUnlessAdsAreRemoved) {
    game::RegisterGameTypes();
    const TypeInfo* real = TypeRegistry::Get().Find("ADManager");
    if (real && real->type != typeid(FakeAds))
        GTEST_SKIP() << "the game's own ad manager is registered; its tests cover this";
    RegisterType<FakeAds, Behaviour>("ADManager");
    for (int removeAds : {0, 1}) {
        SCOPED_TRACE("RemoveAds = " + std::to_string(removeAds));
        GameplayTest t;
        GameObject& keeper = t.engine().persistentScene().CreateObject("ADManager");
        FakeAds& ads = keeper.AddComponent<FakeAds>();
        t.store().SetInt("RemoveAds", removeAds);
        ASSERT_TRUE(t.Load(1));
        EXPECT_EQ(t.ui().admanager.get(), &ads) << "found among the kept objects";
        t.ui().Pause();
        EXPECT_EQ(ads.interstitials, removeAds ? 0 : 1);
        t.ui().Resume();
        t.ui().GameOverUI(true);
        EXPECT_EQ(ads.levelEndAds, 0) << "the level-end ad is for phones only";
    }
}

TEST(Pause, OnAPhoneTheLevelEndAsksForItsAdUnlessAdsAreRemoved) {
    game::RegisterGameTypes();
    const TypeInfo* real = TypeRegistry::Get().Find("ADManager");
    if (real && real->type != typeid(FakeAds))
        GTEST_SKIP() << "the game's own ad manager is registered; its tests cover this";
    RegisterType<FakeAds, Behaviour>("ADManager");
    for (int removeAds : {0, 1}) {
        SCOPED_TRACE("RemoveAds = " + std::to_string(removeAds));
        GameplayTest t;
        Browser::Of(t.engine()).SetPlatform(DevicePlatform::Android);
        FakeAds& ads =
            t.engine().persistentScene().CreateObject("ADManager").AddComponent<FakeAds>();
        t.store().SetInt("RemoveAds", removeAds);
        ASSERT_TRUE(t.Load(1));
        t.ui().GameOverUI(false);
        EXPECT_EQ(ads.levelEndAds, removeAds ? 0 : 1);
        EXPECT_EQ(t.engine().time().timeScale, 0.0f);
    }
}

TEST(Pause, WithoutAnAdManagerPauseStillWorks) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    EXPECT_FALSE(t.ui().admanager);
    t.ui().Pause();
    EXPECT_TRUE(t.Active("/Canvas/PausePanel"));
}

TEST(SceneChanges, ASceneThatCannotBeLoadedTakesTheLoadingPanelDownAgain) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    log::Capture capture;
    t.ui().StartCoroutine(t.ui().Loading("Nowhere"));
    t.Frames(3);
    EXPECT_FALSE(t.Active("/Canvas/LoadingPanel"));
    EXPECT_TRUE(capture.Contains("UIManager.Loading: Nowhere could not be loaded"));
    EXPECT_EQ(t.engine().activeScene().name(), "GamePlay");
}

TEST(SceneChanges, NextLevelStoresTheFollowingIndexAndReloadsTheScene) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(18));
    t.ui().NextLevel();
    EXPECT_EQ(t.store().GetInt("CurrentLevel"), 19);
    // The reload takes as many frames as the scene has content to build: wait
    // for the new scene's manager rather than count frames.
    const Ref<GameManager> before = GameManager::instance;
    const auto reloaded = [&] { return GameManager::instance && !before; };
    for (int i = 0; i < 600 && !reloaded(); ++i) t.Frames(1);
    t.Frames(1);
    ASSERT_TRUE(reloaded()) << "the scene was not reloaded";
    EXPECT_EQ(t.gm().levelNo, 19);
    EXPECT_EQ(t.ui().currentPoints, 0);
}

TEST(Controls, FormControlSetsAndTheJoystickImageSwitch) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    UIManager& ui = t.ui();
    ui.DisableAllControls();
    EXPECT_FALSE(ui.Controls[0]->activeSelf());
    EXPECT_FALSE(ui.Controls[1]->activeSelf());
    ui.EnableCrocControls();
    ui.EnableRobotControls();
    EXPECT_TRUE(ui.Controls[0]->activeSelf() && ui.Controls[1]->activeSelf())
        << "neither switches the other off";
    Image& joystickImage = *ui.joyStick->GetComponent<Image>();
    ui.DeActivateJoystick();
    EXPECT_FALSE(joystickImage.enabled());
    EXPECT_TRUE(ui.joyStick->activeSelf()) << "the object stays active";
    ui.ActivateJoystick();
    EXPECT_TRUE(joystickImage.enabled());
}

}  // namespace
}  // namespace ss::test
