#pragma once
// The game's one gateway to its four ad networks. It sits on an object of
// the opening scene, starts the networks once per launch, preloads AdMob's
// interstitial and rewarded video, shows the launch splash and the top
// banner, and keeps its object alive across every scene load. The menus and
// pause call ShowInterstitial, the level end GameplayAd; every frame it
// replaces the AdMob ads that a show used up.
//
// AdMob's views and the two "used up" flags are class-wide, as every
// manager shares them; the Audience Network ads are the object's own.
#include <memory>

#include "engine/core/behaviour.h"
#include "kits/ads/ad_formats.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::ads {
class AdMobBanner;
class AdMobInterstitial;
class AdMobRewardedVideo;
class AudienceBanner;
class AudienceFullScreen;
class AdNetworks;
}  // namespace ss::ads

namespace ss::game {

class ADManager : public Behaviour {
  public:
    static void Reflect(TypeBuilder<ADManager>& t);
    ~ADManager() override;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void ShowInterstitial();
    void GameplayAd();
    void RequestVideo();
    void RequestInterstitial();
    void loadvideoadmob();
    void loadinterstitial();
    void ShowInterstitialadmob();
    void showvideo();
    void VideoNetworkAD();
    void ShowRewardedAd();
    void HandleShowResult(ads::ShowResult result);
    // The same by number, for bindings and scenarios: 0 failed, 1 skipped,
    // 2 finished.
    void HandleShowResultNumber(int result);
    void ShowstartappSplash();

    void ShowBannerTop_Right();
    void ShowBannerTop_Left();
    void ShowBannerLarge_Right();
    void ShowBannerLarge_Left();
    void ShowBannerBottom_Left();
    void ShowBannerBottom_Right();
    void HideBannerTop_Right();
    void HideBannerTop_Left();
    void HideBannerLarge_Right();
    void HideBannerLarge_Left();
    void HideBannerBottom_Left();
    void HideBannerBottom_Right();

    void bannerloadFB();
    void ShowBannerFB();
    void DestroyBannerFB();
    void LoadRewardedVideoFB();
    void ShowRewardedVideoFB();
    void LoadInterstitialFB();
    void ShowInterstitialfb();
    void InterstitialOnDestroyFB();
    void VideoOnDestroy();

    // Class-wide: one slot per banner operation, AdMob's interstitial and
    // rewarded video, and whether a show used them up.
    static std::shared_ptr<ads::AdMobBanner> Top_RightbannerView;
    static std::shared_ptr<ads::AdMobBanner> Top_LeftbannerView;
    static std::shared_ptr<ads::AdMobBanner> Large_RightbannerView;
    static std::shared_ptr<ads::AdMobBanner> Large_LeftbannerView;
    static std::shared_ptr<ads::AdMobBanner> Bottom_RightbannerView;
    static std::shared_ptr<ads::AdMobBanner> Bottom_LeftbannerView;
    static std::shared_ptr<ads::AdMobInterstitial> interstitial;
    static bool shown;
    static std::shared_ptr<ads::AdMobRewardedVideo> videoad;
    static bool showv;
    // A new launch (a new engine) starts from empty slots; tests use it
    // between games.
    static void ResetClassState();

    // Reflection's views of the slots (the views themselves are no
    // reflected type): true while the slot's banner is on the screen, or
    // the ad is loaded.
    bool topRightBannerShowing() const;
    bool topLeftBannerShowing() const;
    bool interstitialLoaded() const;
    bool videoLoaded() const;

    // The object's own Audience Network ads.
    std::shared_ptr<ads::AudienceBanner> adView;
    std::shared_ptr<ads::AudienceFullScreen> rewardedVideoAd;
    bool isLoadedVideoFB = false;
    std::shared_ptr<ads::AudienceFullScreen> interstitialAd;
    bool isLoadedinterFB = false;

  private:
    ads::AdNetworks& networks() const;
    bool adsRemoved() const;
    void ShowBanner(std::shared_ptr<ads::AdMobBanner>& slot, const std::string& unit,
                    ads::BannerSize size, ads::ScreenPosition position);
    void HideBanner(std::shared_ptr<ads::AdMobBanner>& slot);
};

}  // namespace ss::game
