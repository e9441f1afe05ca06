// ADManager's Audience Network ads: a banner, a rewarded video and an
// interstitial of this object's own, each registered with the object so its
// handlers reach this manager only while it lives.
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/ads/ad_manager.h"
#include "kits/ads/ad_networks.h"

namespace ss::game {

namespace {

// The failed, impression and click handlers use nothing of the object.
ads::AudienceHandlers SharedHandlers(const char* what) {
    const std::string w(what);
    ads::AudienceHandlers h;
    h.failed = [w](const std::string& error) {
        log::Info(w + " failed to load with error: " + error);
    };
    h.impression = [w] { log::Info(w + " logged impression."); };
    h.click = [w] { log::Info(w + " clicked."); };
    return h;
}

}  // namespace

void ADManager::bannerloadFB() {
    const ads::AccountValues& accounts = networks().config().accounts;
    adView = networks().audienceNetwork().NewBanner(accounts.audienceBannerPlacement,
                                                    ads::BannerSize::Height50);
    adView->Register(gameObject());
    Ref<ADManager> self = this;
    ads::AudienceHandlers h = SharedHandlers("Ad view");
    h.loaded = [self] {
        ADManager* m = self.get();
        if (!m) return;
        log::Info("Ad view loaded.");
        if (m->adView) m->adView->Show(ads::ScreenPosition::Top);
    };
    h.failed = [self](const std::string& error) {
        log::Info("Ad view failed to load with error: " + error);
        // AdMob's top-left banner takes its place.
        if (ADManager* m = self.get()) m->ShowBannerTop_Left();
    };
    adView->handlers = std::move(h);
    adView->LoadAd();
}

void ADManager::ShowBannerFB() {
    if (adView) adView->Show(ads::ScreenPosition::Top);
    bannerloadFB();
}

void ADManager::DestroyBannerFB() {
    if (!adView) {
        // The failure fall-back's banner, if there is one.
        if (Top_LeftbannerView) Top_LeftbannerView->Destroy();
        return;
    }
    adView->Dispose();
}

void ADManager::LoadRewardedVideoFB() {
    const ads::AccountValues& accounts = networks().config().accounts;
    rewardedVideoAd =
        networks().audienceNetwork().NewRewardedVideo(accounts.audienceRewardedVideoPlacement);
    rewardedVideoAd->Register(gameObject());
    Ref<ADManager> self = this;
    ads::AudienceHandlers h = SharedHandlers("RewardedVideo ad");
    h.loaded = [self] {
        log::Info("RewardedVideo ad loaded.");
        if (ADManager* m = self.get()) m->isLoadedVideoFB = true;
    };
    rewardedVideoAd->handlers = std::move(h);
    rewardedVideoAd->LoadAd();
}

void ADManager::ShowRewardedVideoFB() {
    if (!isLoadedVideoFB || !rewardedVideoAd) return;
    rewardedVideoAd->Show();
    isLoadedVideoFB = false;
    LoadRewardedVideoFB();
}

void ADManager::LoadInterstitialFB() {
    const ads::AccountValues& accounts = networks().config().accounts;
    interstitialAd =
        networks().audienceNetwork().NewInterstitial(accounts.audienceInterstitialPlacement);
    interstitialAd->Register(gameObject());
    Ref<ADManager> self = this;
    ads::AudienceHandlers h = SharedHandlers("Interstitial ad");
    h.loaded = [self] {
        log::Info("Interstitial ad loaded.");
        if (ADManager* m = self.get()) m->isLoadedinterFB = true;
    };
    interstitialAd->handlers = std::move(h);
    interstitialAd->LoadAd();
}

void ADManager::ShowInterstitialfb() {
    if (!isLoadedinterFB || !interstitialAd) return;
    interstitialAd->Show();
    isLoadedinterFB = false;
    LoadInterstitialFB();
}

void ADManager::InterstitialOnDestroyFB() {
    if (interstitialAd) interstitialAd->Dispose();
    log::Info("InterstitialAdTest was destroyed!");
}

void ADManager::VideoOnDestroy() {
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    log::Info("RewardedVideoAdTest was destroyed!");
}

}  // namespace ss::game
