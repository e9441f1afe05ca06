#pragma once
// AdMob as the game calls it: initialisation with the application
// identifier, banner views (made with an ad unit, a size and a place; a
// loaded view appears by itself), interstitials and rewarded videos (load,
// is-loaded test, show). Once shown, an interstitial or video reports itself
// no longer loaded: a new one has to be made and loaded.
//
// The offline back end (MakeOfflineAdMob) serves house ads; a build with the
// real SDK puts it behind these same classes (docs/ads.md).
#include <memory>
#include <string_view>

#include "kits/ads/ad_formats.h"

namespace ss::ads {

class HouseAdDesk;

class AdMobBanner {
  public:
    virtual ~AdMobBanner() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the view off the screen for good (a pending load is dropped).
    virtual void Destroy() = 0;
    virtual bool onScreen() const = 0;
    virtual ScreenPosition position() const = 0;
    virtual BannerSize size() const = 0;
};

class AdMobInterstitial {
  public:
    virtual ~AdMobInterstitial() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdMobRewardedVideo {
  public:
    virtual ~AdMobRewardedVideo() = default;
    virtual void LoadAd(const AdRequest& request, std::string_view adUnit) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdMob {
  public:
    virtual ~AdMob() = default;
    virtual void Initialize(std::string_view appId) = 0;
    virtual std::shared_ptr<AdMobBanner> NewBanner(std::string_view adUnit, BannerSize size,
                                                   ScreenPosition position) = 0;
    virtual std::shared_ptr<AdMobInterstitial> NewInterstitial(std::string_view adUnit) = 0;
    virtual std::shared_ptr<AdMobRewardedVideo> NewRewardedVideo() = 0;
};

std::unique_ptr<AdMob> MakeOfflineAdMob(std::weak_ptr<HouseAdDesk> desk);

}  // namespace ss::ads
