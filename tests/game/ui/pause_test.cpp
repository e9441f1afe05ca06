#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"
#include "game/level/game_manager.h"
#include "game/ui/ui_manager.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/ad_surface.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/browser/browser.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;
using game::UIManager;

// Expects the path to name an object that has an AudioSource, as neither lookup is checked.
bool Muted(GameplayTest& t, const std::string& path) {
    return t.Object(path).GetComponent<AudioSource>()->mute();
}

TEST(Pause, FreezesTimeAndMutesTheStopListAndTheFormsUntilResume) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(3));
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
    ASSERT_TRUE(t.Play(3));
    t.gm().ReducePlayerHealth(1000.0f);
    t.ui().Pause();
    EXPECT_TRUE(Muted(t, "/Sounds/Typing"));
    EXPECT_FALSE(Muted(t, "/Players/Robot"));
    t.Object("/Players/Robot").GetComponent<AudioSource>()->SetMute(true);
    t.ui().Resume();
    EXPECT_FALSE(Muted(t, "/Players/Robot"));
}

// The game's own ad manager, kept as the opening scene keeps it; its
// preloads arrive after the offline networks' latency.
struct KeptAdManager {
    explicit KeptAdManager(GameplayTest& t) {
        game::ADManager::ResetClassState();
        manager =
            &t.engine().persistentScene().CreateObject("ADManager").AddComponent<game::ADManager>();
    }
    ~KeptAdManager() { game::ADManager::ResetClassState(); }
    size_t shown(GameplayTest& t) const {
        return ads::AdNetworks::Of(t.engine()).desk().history().size();
    }
    game::ADManager* manager = nullptr;
};

TEST(Pause, AsksTheAdManagerForAnInterstitialUnlessAdsAreRemoved) {
    for (int removeAds : {0, 1}) {
        SCOPED_TRACE("RemoveAds = " + std::to_string(removeAds));
        GameplayTest t;
        KeptAdManager ads(t);
        t.store().SetInt("RemoveAds", removeAds);
        ASSERT_TRUE(t.Play(1));
        EXPECT_EQ(t.ui().admanager.get(), ads.manager) << "found among the kept objects";
        t.Advance(1.2);
        ASSERT_TRUE(ads.manager->interstitialLoaded());
        if (ads::AdSurface* ad = ads::AdNetworks::Of(t.engine()).desk().fullScreenAd())
            ad->Close();  // the launch splash
        const size_t before = ads.shown(t);
        t.ui().Pause();
        EXPECT_EQ(game::ADManager::shown, removeAds == 0);
        EXPECT_EQ(ads.shown(t), before + (removeAds ? 0 : 1));
        if (ads::AdSurface* ad = ads::AdNetworks::Of(t.engine()).desk().fullScreenAd()) ad->Close();
        t.ui().Resume();
        t.Advance(1.2);
        const size_t beforeEnd = ads.shown(t);
        t.ui().GameOverUI(true);
        t.Advance(1.2);
        EXPECT_EQ(ads.shown(t), beforeEnd) << "the level-end ad is for phones only";
    }
}

TEST(Pause, OnAPhoneTheLevelEndAsksForItsAdUnlessAdsAreRemoved) {
    for (int removeAds : {0, 1}) {
        SCOPED_TRACE("RemoveAds = " + std::to_string(removeAds));
        GameplayTest t;
        Browser::Of(t.engine()).SetPlatform(DevicePlatform::Android);
        KeptAdManager ads(t);
        t.store().SetInt("RemoveAds", removeAds);
        ASSERT_TRUE(t.Play(1));
        t.Advance(1.2);
        if (ads::AdSurface* ad = ads::AdNetworks::Of(t.engine()).desk().fullScreenAd())
            ad->Close();  // the launch splash
        const size_t before = ads.shown(t);
        t.ui().GameOverUI(false);
        EXPECT_EQ(ads.shown(t), before + (removeAds ? 0 : 1));
        if (!removeAds) {
            EXPECT_EQ(
                ads::AdNetworks::Of(t.engine()).desk().history().back(),
                "VideoAds video: " + ads::AdNetworks::Of(t.engine()).desk().fullScreenAd()->ad);
        }
        EXPECT_EQ(t.engine().time().timeScale, 0.0f);
    }
}

TEST(Pause, WithoutAnAdManagerPauseStillWorks) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    EXPECT_FALSE(t.ui().admanager);
    t.ui().Pause();
    EXPECT_TRUE(t.Active("/Canvas/PausePanel"));
}

TEST(SceneChanges, ASceneThatCannotBeLoadedTakesTheLoadingPanelDownAgain) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(1));
    log::Capture capture;
    t.ui().StartCoroutine(t.ui().Loading("Nowhere"));
    t.Frames(3);
    EXPECT_FALSE(t.Active("/Canvas/LoadingPanel"));
    EXPECT_TRUE(capture.Contains("UIManager.Loading: Nowhere could not be loaded"));
    EXPECT_EQ(t.engine().activeScene().name(), "GamePlay");
}

TEST(SceneChanges, NextLevelStoresTheFollowingIndexAndReloadsTheScene) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(18));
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
    ASSERT_TRUE(t.Play(1));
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
