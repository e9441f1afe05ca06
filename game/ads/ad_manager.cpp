#include "game/ads/ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "game/level/saved_progress.h"
#include "kits/ads/ad_networks.h"

namespace ss::game {

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
}  // namespace

std::shared_ptr<ads::AdMobBanner> ADManager::Top_RightbannerView;
std::shared_ptr<ads::AdMobBanner> ADManager::Top_LeftbannerView;
std::shared_ptr<ads::AdMobBanner> ADManager::Large_RightbannerView;
std::shared_ptr<ads::AdMobBanner> ADManager::Large_LeftbannerView;
std::shared_ptr<ads::AdMobBanner> ADManager::Bottom_RightbannerView;
std::shared_ptr<ads::AdMobBanner> ADManager::Bottom_LeftbannerView;
std::shared_ptr<ads::AdMobInterstitial> ADManager::interstitial;
bool ADManager::shown = false;
std::shared_ptr<ads::AdMobRewardedVideo> ADManager::videoad;
bool ADManager::showv = false;

void ADManager::Reflect(TypeBuilder<ADManager>& t) {
    t.Static("shown", &ADManager::shown)
        .Static("showv", &ADManager::showv)
        .State("isLoadedVideoFB", &ADManager::isLoadedVideoFB)
        .State("isLoadedinterFB", &ADManager::isLoadedinterFB)
        .Property("topRightBannerShowing", &ADManager::topRightBannerShowing)
        .Property("topLeftBannerShowing", &ADManager::topLeftBannerShowing)
        .Property("interstitialLoaded", &ADManager::interstitialLoaded)
        .Property("videoLoaded", &ADManager::videoLoaded)
        .Op("ShowInterstitial", &ADManager::ShowInterstitial)
        .Op("GameplayAd", &ADManager::GameplayAd)
        .Op("RequestVideo", &ADManager::RequestVideo)
        .Op("RequestInterstitial", &ADManager::RequestInterstitial)
        .Op("loadvideoadmob", &ADManager::loadvideoadmob)
        .Op("loadinterstitial", &ADManager::loadinterstitial)
        .Op("ShowInterstitialadmob", &ADManager::ShowInterstitialadmob)
        .Op("showvideo", &ADManager::showvideo)
        .Op("VideoNetworkAD", &ADManager::VideoNetworkAD)
        .Op("ShowRewardedAd", &ADManager::ShowRewardedAd)
        .Op("HandleShowResult", &ADManager::HandleShowResultNumber)
        .Op("ShowstartappSplash", &ADManager::ShowstartappSplash)
        .Op("ShowBannerTop_Right", &ADManager::ShowBannerTop_Right)
        .Op("ShowBannerTop_Left", &ADManager::ShowBannerTop_Left)
        .Op("ShowBannerLarge_Right", &ADManager::ShowBannerLarge_Right)
        .Op("ShowBannerLarge_Left", &ADManager::ShowBannerLarge_Left)
        .Op("ShowBannerBottom_Left", &ADManager::ShowBannerBottom_Left)
        .Op("ShowBannerBottom_Right", &ADManager::ShowBannerBottom_Right)
        .Op("HideBannerTop_Right", &ADManager::HideBannerTop_Right)
        .Op("HideBannerTop_Left", &ADManager::HideBannerTop_Left)
        .Op("HideBannerLarge_Right", &ADManager::HideBannerLarge_Right)
        .Op("HideBannerLarge_Left", &ADManager::HideBannerLarge_Left)
        .Op("HideBannerBottom_Left", &ADManager::HideBannerBottom_Left)
        .Op("HideBannerBottom_Right", &ADManager::HideBannerBottom_Right)
        .Op("bannerloadFB", &ADManager::bannerloadFB)
        .Op("ShowBannerFB", &ADManager::ShowBannerFB)
        .Op("DestroyBannerFB", &ADManager::DestroyBannerFB)
        .Op("LoadRewardedVideoFB", &ADManager::LoadRewardedVideoFB)
        .Op("ShowRewardedVideoFB", &ADManager::ShowRewardedVideoFB)
        .Op("LoadInterstitialFB", &ADManager::LoadInterstitialFB)
        .Op("ShowInterstitialfb", &ADManager::ShowInterstitialfb)
        .Op("InterstitialOnDestroyFB", &ADManager::InterstitialOnDestroyFB)
        .Op("VideoOnDestroy", &ADManager::VideoOnDestroy);
}

ADManager::~ADManager() = default;

void ADManager::ResetClassState() {
    Top_RightbannerView.reset();
    Top_LeftbannerView.reset();
    Large_RightbannerView.reset();
    Large_LeftbannerView.reset();
    Bottom_RightbannerView.reset();
    Bottom_LeftbannerView.reset();
    interstitial.reset();
    videoad.reset();
    shown = false;
    showv = false;
}

ads::AdNetworks& ADManager::networks() const {
    return ads::AdNetworks::Of(engine());
}

bool ADManager::adsRemoved() const {
    return engine().store().GetInt(progress::kRemoveAD) != 0;
}

void ADManager::OnEnable() {
    // Only counted, so the per-frame step can see a second manager.
    networks().Enlist(*this);
}

void ADManager::Start() {
    // Nothing happens on wake: the start step does it all, in this order.
    engine().KeepAcrossLoads(gameObject());
    const ads::AccountValues& accounts = networks().config().accounts;
    networks().admob().Initialize(accounts.admobAppId);
    networks().videoAds().Initialize(accounts.videoGameId, /*testMode=*/false);
    RequestVideo();
    RequestInterstitial();
    ShowstartappSplash();
    ShowBannerTop_Right();
}

void ADManager::Update() {
    // Two managers (the opening scene loaded twice) remove themselves: each
    // one that sees the other goes at the end of the frame.
    if (!adsRemoved() && networks().liveGateways() >= 2) {
        engine().Destroy(gameObject());
    }
    if (shown && interstitial && !interstitial->IsLoaded()) {
        RequestInterstitial();
        shown = false;
    }
    if (showv && videoad && !videoad->IsLoaded()) {
        RequestVideo();
        showv = false;
    }
}

void ADManager::RequestVideo() {
    videoad = networks().admob().NewRewardedVideo();
    videoad->LoadAd(ads::AdRequest{}, networks().config().accounts.admobRewardedVideoUnit);
}

void ADManager::RequestInterstitial() {
    interstitial =
        networks().admob().NewInterstitial(networks().config().accounts.admobInterstitialUnit);
    interstitial->LoadAd(ads::AdRequest{});
}

void ADManager::loadvideoadmob() {
    RequestVideo();
}

void ADManager::loadinterstitial() {
    RequestInterstitial();
}

void ADManager::ShowInterstitial() {
    // The callers test "RemoveAds"; this one shows whatever "RemoveAD" says.
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        shown = true;
        return;
    }
    networks().startApp().ShowAd(ads::StartAppAdMode::Automatic, "");
}

void ADManager::GameplayAd() {
    if (adsRemoved()) return;
    ads::VideoAdNetwork& video = networks().videoAds();
    if (video.IsReady(kRewardedPlacement)) {
        Ref<ADManager> self = this;
        video.Show(kRewardedPlacement, {[self](ads::ShowResult r) {
                       if (ADManager* m = self.get()) m->HandleShowResult(r);
                   }});
    } else if (videoad && videoad->IsLoaded()) {
        videoad->Show();
        showv = true;
    } else if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        shown = true;
    } else {
        networks().startApp().ShowAd(ads::StartAppAdMode::Automatic, "");
    }
}

void ADManager::ShowInterstitialadmob() {
    if (adsRemoved()) return;
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        shown = true;
    } else {
        log::Info("Ad is not ready to show yet.");
    }
}

void ADManager::showvideo() {
    // `showv` stays as it is: the per-frame step does not reload after this.
    if (videoad && videoad->IsLoaded()) videoad->Show();
}

void ADManager::VideoNetworkAD() {
    ads::VideoAdNetwork& video = networks().videoAds();
    if (video.IsReady()) video.Show();
}

void ADManager::ShowRewardedAd() {
    ads::VideoAdNetwork& video = networks().videoAds();
    if (!video.IsReady(kRewardedPlacement)) return;
    Ref<ADManager> self = this;
    video.Show(kRewardedPlacement, {[self](ads::ShowResult r) {
                   if (ADManager* m = self.get()) m->HandleShowResult(r);
               }});
}

void ADManager::HandleShowResult(ads::ShowResult result) {
    switch (result) {
        case ads::ShowResult::Failed:
            log::Error("The ad failed to be shown.");
            break;
        case ads::ShowResult::Skipped:
            log::Info("The ad was skipped before reaching the end.");
            break;
        case ads::ShowResult::Finished:
            // No reward is granted anywhere in the game.
            break;
    }
}

void ADManager::HandleShowResultNumber(int result) {
    if (result < 0 || result > 2) {
        log::Error(
            "ADManager: HandleShowResult takes 0 (failed), 1 (skipped) or 2 (finished), got " +
            std::to_string(result));
        return;
    }
    HandleShowResult(static_cast<ads::ShowResult>(result));
}

void ADManager::ShowstartappSplash() {
    networks().startApp().ShowSplash();
}

bool ADManager::topRightBannerShowing() const {
    return Top_RightbannerView && Top_RightbannerView->onScreen();
}

bool ADManager::topLeftBannerShowing() const {
    return Top_LeftbannerView && Top_LeftbannerView->onScreen();
}

bool ADManager::interstitialLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

bool ADManager::videoLoaded() const {
    return videoad && videoad->IsLoaded();
}

}  // namespace ss::game
