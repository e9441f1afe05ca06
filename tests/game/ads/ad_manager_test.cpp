// The ad manager against the offline networks: the start step, the level
// end's fall-back chain, the replacement of used-up AdMob ads, "RemoveAD",
// duplicate managers, the video result lines and the Audience Network ads.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_manager.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/ad_surface.h"
#include "kits/ads/admob.h"
#include "kits/ads/house_ad_desk.h"
#include "tests/game/ads/ads_test_helpers.h"

namespace ss::test {
namespace {

using ads::Network;
using game::ADManager;

void Fill(ads::AdsConfig& c, Network n, float rate) {
    c.networks[static_cast<int>(n)].fillRate = rate;
}

TEST(ADManagerStart, InitialisesPreloadsShowsTheSplashAndTheTopBannerAndStaysAlive) {
    log::Capture capture;
    AdsTest t;
    ADManager& m = t.Launch();
    EXPECT_EQ(m.gameObject().scene(), &t.engine().persistentScene()) << "kept across loads";
    EXPECT_TRUE(capture.Contains("AdMob: initialised for application ca-app-pub-"));
    EXPECT_TRUE(capture.Contains("VideoAds: initialised for game 3141592"));
    ASSERT_TRUE(ADManager::interstitial && ADManager::videoad && ADManager::Top_RightbannerView);
    EXPECT_FALSE(ADManager::interstitial->IsLoaded()) << "answers take the network's latency";
    t.Advance(1.1);
    EXPECT_TRUE(ADManager::interstitial->IsLoaded());
    EXPECT_TRUE(ADManager::videoad->IsLoaded());
    EXPECT_TRUE(t.ShownSince(0, "StartApp splash: splash"));
    EXPECT_TRUE(t.ShownSince(0, "AdMob banner: "));
    // The game's own banner: 320 x 50 at the top centre of the screen.
    GameObject* banner = t.engine().persistentScene().Find("/AdMobBannerTopCentre/Banner");
    ASSERT_NE(banner, nullptr);
    const Rect r = banner->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.x, (1280.0f - 320.0f) / 2);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.width, 320.0f);
    EXPECT_FLOAT_EQ(r.height, 50.0f);
    // The splash closes by itself in a run without a screen.
    ASSERT_NE(t.desk().fullScreenAd(), nullptr);
    t.Advance(5.1);
    EXPECT_EQ(t.desk().fullScreenAd(), nullptr);
    EXPECT_NE(t.engine().persistentScene().Find("/AdMobBannerTopCentre"), nullptr)
        << "the banner stays";
}

// Every banner operation's view at its place and size on the 1280 x 720
// canvas, and its hide operation taking it off while the slot keeps it.
TEST(ADManagerBanners, EachShowPutsItsViewAtItsPlaceAndSizeAndItsHideTakesItOff) {
    struct Row {
        void (ADManager::*show)();
        void (ADManager::*hide)();
        std::shared_ptr<ads::AdMobBanner>* slot;
        const char* object;
        Rect rect;
    };
    const Row rows[] = {
        {&ADManager::ShowBannerTop_Right,
         &ADManager::HideBannerTop_Right,
         &ADManager::Top_RightbannerView,
         "/AdMobBannerTopCentre",
         {480, 0, 320, 50}},
        {&ADManager::ShowBannerTop_Left,
         &ADManager::HideBannerTop_Left,
         &ADManager::Top_LeftbannerView,
         "/AdMobBannerTopLeft",
         {0, 0, 320, 50}},
        {&ADManager::ShowBannerLarge_Right,
         &ADManager::HideBannerLarge_Right,
         &ADManager::Large_RightbannerView,
         "/AdMobBannerBottomRight",
         {980, 470, 300, 250}},
        {&ADManager::ShowBannerLarge_Left,
         &ADManager::HideBannerLarge_Left,
         &ADManager::Large_LeftbannerView,
         "/AdMobBannerBottomLeft",
         {0, 470, 300, 250}},
        {&ADManager::ShowBannerBottom_Left,
         &ADManager::HideBannerBottom_Left,
         &ADManager::Bottom_LeftbannerView,
         "/AdMobBannerBottomLeft",
         {0, 670, 320, 50}},
        {&ADManager::ShowBannerBottom_Right,
         &ADManager::HideBannerBottom_Right,
         &ADManager::Bottom_RightbannerView,
         "/AdMobBannerBottomRight",
         {960, 670, 320, 50}},
    };
    AdsTest t;
    ADManager& m = t.Launch();
    t.Advance(1.1);
    ASSERT_TRUE(t.CloseFullScreen());  // the splash
    m.HideBannerTop_Right();           // the start step's banner
    t.Frames(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object);
        (m.*row.show)();
        ASSERT_TRUE(*row.slot);
        EXPECT_EQ(t.engine().persistentScene().Find(row.object), nullptr) << "not before it loads";
        t.Advance(1.1);
        GameObject* banner = t.engine().persistentScene().Find(std::string(row.object) + "/Banner");
        ASSERT_NE(banner, nullptr);
        const Rect r = banner->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_FLOAT_EQ(r.x, row.rect.x);
        EXPECT_FLOAT_EQ(r.y, row.rect.y);
        EXPECT_FLOAT_EQ(r.width, row.rect.width);
        EXPECT_FLOAT_EQ(r.height, row.rect.height);
        const std::shared_ptr<ads::AdMobBanner> view = *row.slot;
        (m.*row.hide)();
        t.Frames(1);
        EXPECT_EQ(t.engine().persistentScene().Find(row.object), nullptr);
        EXPECT_EQ(*row.slot, view) << "the slot keeps its reference";
        (m.*row.hide)();  // hiding again does nothing
    }
}

TEST(ADManagerRemoveAD, NonZeroKeepsBannersAndLevelEndAdsAwayButNotTheSplashOrInterstitial) {
    AdsTest t;
    // A banner from before the flag was set: hiding it is left alone too.
    t.store().SetInt("RemoveAD", 0);
    ADManager& m = t.Launch();
    t.Advance(1.1);
    ASSERT_TRUE(m.topRightBannerShowing());
    t.store().SetInt("RemoveAD", 1);
    m.HideBannerTop_Right();
    t.Frames(1);
    EXPECT_TRUE(ADManager::Top_RightbannerView->onScreen()) << "not destroyed";
    m.ShowBannerBottom_Left();
    EXPECT_FALSE(ADManager::Bottom_LeftbannerView) << "not created";
    ASSERT_TRUE(t.CloseFullScreen());  // the splash

    size_t from = t.shownCount();
    m.GameplayAd();
    m.ShowInterstitialadmob();
    t.Advance(1.5);
    EXPECT_EQ(t.shownCount(), from) << "no level-end ad, no AdMob interstitial";
    EXPECT_FALSE(ADManager::shown);
    m.ShowInterstitial();
    EXPECT_TRUE(t.ShownSince(from, "AdMob interstitial")) << "its callers test RemoveAds";
    EXPECT_TRUE(ADManager::shown);
}

TEST(ADManagerRemoveAD, NonZeroStillInitialisesAndShowsTheSplashWithoutTheBanner) {
    log::Capture capture;
    AdsTest t;
    t.store().SetInt("RemoveAD", 1);
    t.Launch();
    t.Advance(1.1);
    EXPECT_TRUE(capture.Contains("AdMob: initialised"));
    EXPECT_TRUE(capture.Contains("VideoAds: initialised"));
    EXPECT_TRUE(t.ShownSince(0, "StartApp splash"));
    EXPECT_FALSE(ADManager::Top_RightbannerView);
    EXPECT_FALSE(t.ShownSince(0, "AdMob banner"));
}

TEST(ADManagerGameplayAd, TheVideoNetworkFirstAndAdMobsAdsStayLoaded) {
    AdsTest t;
    ADManager& m = t.Launch();
    t.Advance(1.1);
    ASSERT_TRUE(t.CloseFullScreen());
    const size_t from = t.shownCount();
    m.GameplayAd();
    EXPECT_TRUE(t.ShownSince(from, "VideoAds video"));
    EXPECT_EQ(t.shownCount(), from + 1) << "only that video";
    EXPECT_TRUE(ADManager::videoad->IsLoaded());
    EXPECT_TRUE(ADManager::interstitial->IsLoaded());
    EXPECT_FALSE(ADManager::showv);
    EXPECT_FALSE(ADManager::shown);
}

TEST(ADManagerGameplayAd, FallsBackThroughAdMobsVideoAndInterstitialToStartApp) {
    struct Case {
        const char* name;
        float videoNetwork, admob;  // fill rates
        bool useUpVideo;            // the AdMob video was shown before
        const char* expected;
        bool showv, shown;
    };
    for (const Case& c :
         {Case{"AdMob video", 0, 1, false, "AdMob video", true, false},
          Case{"AdMob interstitial", 0, 1, true, "AdMob interstitial", false, true},
          Case{"nothing loaded at all", 0, 0, false, "StartApp interstitial", false, false}}) {
        SCOPED_TRACE(c.name);
        AdsTest t([&](ads::AdsConfig& cfg) {
            Fill(cfg, Network::VideoAds, c.videoNetwork);
            Fill(cfg, Network::AdMob, c.admob);
        });
        ADManager& m = t.Launch();
        t.Advance(1.1);
        ASSERT_TRUE(t.CloseFullScreen());
        if (c.useUpVideo) {
            m.showvideo();
            ASSERT_TRUE(t.CloseFullScreen());
        }
        const size_t from = t.shownCount();
        m.GameplayAd();
        EXPECT_EQ(ADManager::showv, c.showv);
        EXPECT_EQ(ADManager::shown, c.shown);
        t.Advance(1.1);  // StartApp's default ad loads and shows itself
        EXPECT_TRUE(t.ShownSince(from, c.expected)) << t.desk().history().back();
    }
}

TEST(ADManagerReplacement, AShownInterstitialIsRequestedAgainAndMeanwhileStartAppStandsIn) {
    AdsTest t;
    ADManager& m = t.Launch();
    t.Advance(1.1);
    ASSERT_TRUE(t.CloseFullScreen());
    const ads::AdMobInterstitial* first = ADManager::interstitial.get();
    size_t from = t.shownCount();
    m.ShowInterstitial();
    EXPECT_TRUE(t.ShownSince(from, "AdMob interstitial"));
    EXPECT_TRUE(ADManager::shown);
    t.Frames(1);
    EXPECT_NE(ADManager::interstitial.get(), first) << "the first frame after requests a new one";
    EXPECT_FALSE(ADManager::shown);
    ASSERT_TRUE(t.CloseFullScreen());
    // Before the new one has loaded: StartApp's default ad.
    from = t.shownCount();
    m.ShowInterstitial();
    EXPECT_FALSE(ADManager::shown);
    t.Advance(1.1);
    EXPECT_TRUE(t.ShownSince(from, "StartApp interstitial"));
    ASSERT_TRUE(t.CloseFullScreen());
    from = t.shownCount();
    m.ShowInterstitial();
    EXPECT_TRUE(t.ShownSince(from, "AdMob interstitial")) << "the replacement is ready";
}

TEST(ADManagerReplacement, ShowvideoLeavesTheVideoUsedUpButGameplayAdGetsANewOne) {
    AdsTest t([](ads::AdsConfig& c) { Fill(c, Network::VideoAds, 0); });
    ADManager& m = t.Launch();
    t.Advance(1.1);
    ASSERT_TRUE(t.CloseFullScreen());
    const ads::AdMobRewardedVideo* video = ADManager::videoad.get();
    m.showvideo();
    EXPECT_TRUE(t.ShownSince(0, "AdMob video"));
    ASSERT_TRUE(t.CloseFullScreen());
    t.Advance(2);
    EXPECT_EQ(ADManager::videoad.get(), video) << "not reloaded";
    EXPECT_FALSE(ADManager::videoad->IsLoaded());
    m.loadvideoadmob();
    t.Advance(1.1);
    ASSERT_TRUE(ADManager::videoad->IsLoaded());
    video = ADManager::videoad.get();
    m.GameplayAd();
    EXPECT_TRUE(ADManager::showv);
    t.Frames(1);
    EXPECT_NE(ADManager::videoad.get(), video) << "GameplayAd's show is replaced";
    EXPECT_FALSE(ADManager::showv);
}

TEST(ADManagerDuplicates, EveryManagerThatSeesAnotherRemovesItselfUnlessAdsAreRemoved) {
    for (int removeAD : {0, 1}) {
        SCOPED_TRACE("RemoveAD " + std::to_string(removeAD));
        AdsTest t;
        t.store().SetInt("RemoveAD", removeAD);
        ADManager& first = t.Launch();
        t.Advance(1.1);
        Ref<GameObject> a = &first.gameObject();
        Ref<GameObject> b = &t.AddManager().gameObject();
        t.Frames(2);
        EXPECT_EQ(static_cast<bool>(a), removeAD != 0);
        EXPECT_EQ(static_cast<bool>(b), removeAD != 0);
        EXPECT_TRUE(ADManager::interstitial && ADManager::videoad) << "class-wide state stays";
        if (removeAD == 0) {
            EXPECT_TRUE(ADManager::Top_RightbannerView) << "the banner stays too";
        }
    }
}

TEST(ADManagerVideo, ResultsLogSkippedAndFailedShowsAndNothingForFinished) {
    log::Capture capture;
    AdsTest t;
    ADManager& m = t.Launch();
    t.Advance(1.1);
    // A show while another full-screen ad is up fails.
    ASSERT_NE(t.desk().fullScreenAd(), nullptr);
    m.ShowRewardedAd();
    t.Frames(1);
    EXPECT_TRUE(capture.Contains("The ad failed to be shown."));
    ASSERT_TRUE(t.CloseFullScreen());
    // Closed at once: skipped.
    m.ShowRewardedAd();
    ASSERT_TRUE(t.CloseFullScreen());
    EXPECT_TRUE(capture.Contains("The ad was skipped before reaching the end."));
    // Watched to its end (the headless run closes it after 5 s): nothing.
    t.Advance(1.1);
    capture.Clear();
    m.ShowRewardedAd();
    ASSERT_NE(t.desk().fullScreenAd(), nullptr);
    t.Advance(5.2);
    EXPECT_EQ(t.desk().fullScreenAd(), nullptr);
    EXPECT_FALSE(capture.Contains("The ad was skipped"));
    EXPECT_FALSE(capture.Contains("The ad failed"));
    m.HandleShowResultNumber(7);
    EXPECT_TRUE(capture.Contains("HandleShowResult takes 0 (failed), 1 (skipped) or 2 (finished)"));
}

TEST(ADManagerAudience, LoadedHandlersSetTheFlagsAndShowsLoadTheNextOne) {
    log::Capture capture;
    AdsTest t;
    ADManager& m = t.Launch();
    t.Advance(1.1);
    ASSERT_TRUE(t.CloseFullScreen());
    m.LoadInterstitialFB();
    m.LoadRewardedVideoFB();
    m.bannerloadFB();
    m.ShowInterstitialfb();
    EXPECT_FALSE(t.desk().fullScreenAd()) << "not loaded yet: nothing";
    t.Advance(1.1);
    EXPECT_TRUE(capture.Contains("Interstitial ad loaded."));
    EXPECT_TRUE(capture.Contains("RewardedVideo ad loaded."));
    EXPECT_TRUE(capture.Contains("Ad view loaded."));
    EXPECT_TRUE(m.isLoadedinterFB);
    EXPECT_TRUE(m.isLoadedVideoFB);
    EXPECT_NE(t.engine().persistentScene().Find("/AudienceNetworkBannerTop"), nullptr);

    const auto* first = m.interstitialAd.get();
    m.ShowInterstitialfb();
    EXPECT_FALSE(m.isLoadedinterFB);
    EXPECT_NE(m.interstitialAd.get(), first) << "the next one loads at once";
    t.Frames(1);
    EXPECT_TRUE(capture.Contains("Interstitial ad logged impression."));
    t.desk().fullScreenAd()->Click();
    EXPECT_TRUE(capture.Contains("Interstitial ad clicked."));
    ASSERT_TRUE(t.CloseFullScreen());
    t.Advance(1.1);
    EXPECT_TRUE(m.isLoadedinterFB);

    m.DestroyBannerFB();
    t.Frames(1);
    EXPECT_EQ(t.engine().persistentScene().Find("/AudienceNetworkBannerTop"), nullptr);
    m.InterstitialOnDestroyFB();
    m.VideoOnDestroy();
    EXPECT_TRUE(capture.Contains("InterstitialAdTest was destroyed!"));
    EXPECT_TRUE(capture.Contains("RewardedVideoAdTest was destroyed!"));
}

TEST(ADManagerFailures, EachNetworkLogsItsFailureAndTheFallBacksRun) {
    for (ads::AdsMode mode : {ads::AdsMode::Fail, ads::AdsMode::NoFill}) {
        const std::string reason = mode == ads::AdsMode::Fail ? "Network error" : "No fill";
        SCOPED_TRACE(reason);
        log::Capture capture;
        AdsTest t([&](ads::AdsConfig& c) { c.mode = mode; });
        ADManager& m = t.Launch();
        m.bannerloadFB();
        m.LoadInterstitialFB();
        m.LoadRewardedVideoFB();
        t.Advance(1.1);
        m.ShowInterstitial();
        m.ShowInterstitialadmob();
        m.ShowInterstitialfb();
        m.ShowRewardedVideoFB();
        t.Advance(1.1);
        for (const std::string& line :
             {"AdMob: interstitial ca-app-pub-5151515151515151/1000000002 failed to load: " +
                  reason,
              "AdMob: rewarded video ca-app-pub-5151515151515151/1000000003 failed to load: " +
                  reason,
              "AdMob: banner ca-app-pub-5151515151515151/1000000001 failed to load: " + reason,
              "VideoAds: placement 'rewardedVideo' failed to load: " + reason,
              "StartApp: splash failed to load: " + reason,
              "StartApp: ad failed to load: " + reason,
              "Ad view failed to load with error: " + reason,
              // The Audience banner's failure puts AdMob's top-left banner in its place.
              "AdMob: banner ca-app-pub-0000000000000000/0000000000 failed to load: " + reason,
              "Interstitial ad failed to load with error: " + reason,
              "RewardedVideo ad failed to load with error: " + reason,
              std::string("Ad is not ready to show yet.")})
            EXPECT_TRUE(capture.Contains(line)) << line;
        EXPECT_TRUE(ADManager::Top_LeftbannerView) << "the fall-back banner was asked for";
        EXPECT_TRUE(t.desk().history().empty()) << t.desk().history().front();
        EXPECT_FALSE(m.isLoadedinterFB || m.isLoadedVideoFB);
    }
}

}  // namespace
}  // namespace ss::test
