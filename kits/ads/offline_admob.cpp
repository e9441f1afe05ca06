// AdMob served offline: every request goes to the house-ad desk; banners
// appear once loaded, interstitials and videos are used up by their show.
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/scene/engine.h"
#include "kits/ads/admob.h"
#include "kits/ads/house_ad_desk.h"

namespace ss::ads {

namespace {

struct AdMobState {
    bool initialised = false;
};

class OfflineBanner final : public AdMobBanner, public std::enable_shared_from_this<OfflineBanner> {
  public:
    OfflineBanner(std::weak_ptr<HouseAdDesk> desk, std::shared_ptr<AdMobState> state,
                  std::string unit, BannerSize size, ScreenPosition position)
        : desk_(std::move(desk)),
          state_(std::move(state)),
          unit_(std::move(unit)),
          size_(size),
          position_(position) {}
    // A view nobody holds any more leaves the screen with it.
    ~OfflineBanner() override { Remove(); }

    void LoadAd(const AdRequest&) override {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk || destroyed_) return;
        if (!state_->initialised) {
            log::Error("AdMob: banner failed to load: AdMob is not initialised");
            return;
        }
        std::weak_ptr<OfflineBanner> self = weak_from_this();
        desk->Request(
            Network::AdMob, Format::Banner,
            [self](const HouseAd& ad) {
                if (auto b = self.lock()) b->Appear(ad);
            },
            [unit = unit_](const std::string& error) {
                log::Info("AdMob: banner " + unit + " failed to load: " + error);
            });
    }
    void Destroy() override {
        destroyed_ = true;
        Remove();
    }
    bool onScreen() const override { return static_cast<bool>(view_); }
    ScreenPosition position() const override { return position_; }
    BannerSize size() const override { return size_; }

  private:
    void Appear(const HouseAd& ad) {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk || destroyed_) return;
        // A second load of the same view refreshes it in place.
        desk->RemoveBanner(view_);
        view_ = desk->ShowBanner(Network::AdMob, ad, size_, position_);
    }
    void Remove() {
        if (std::shared_ptr<HouseAdDesk> desk = desk_.lock()) desk->RemoveBanner(view_);
    }

    std::weak_ptr<HouseAdDesk> desk_;
    std::shared_ptr<AdMobState> state_;
    std::string unit_;
    BannerSize size_;
    ScreenPosition position_;
    Ref<GameObject> view_;
    bool destroyed_ = false;
};

// The interstitial and the rewarded video share their life: loading,
// loaded, used up by a show.
class OfflineFullScreen : public std::enable_shared_from_this<OfflineFullScreen> {
  public:
    OfflineFullScreen(std::weak_ptr<HouseAdDesk> desk, std::shared_ptr<AdMobState> state,
                      Format format, std::string what)
        : desk_(std::move(desk)),
          state_(std::move(state)),
          format_(format),
          what_(std::move(what)) {}

    void Load(const std::string& unit) {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk) return;
        if (!state_->initialised) {
            log::Error("AdMob: " + what_ + " failed to load: AdMob is not initialised");
            return;
        }
        std::weak_ptr<OfflineFullScreen> self = weak_from_this();
        desk->Request(
            Network::AdMob, format_,
            [self](const HouseAd& ad) {
                if (auto s = self.lock()) {
                    s->ad_ = ad;
                    s->loaded_ = true;
                }
            },
            [what = what_, unit](const std::string& error) {
                log::Info("AdMob: " + what + " " + unit + " failed to load: " + error);
            });
    }
    bool IsLoaded() const { return loaded_; }
    void Show() {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk) return;
        if (!loaded_) {
            log::Info("AdMob: " + what_ + " not shown: none is loaded");
            return;
        }
        if (!desk->ShowFullScreen(Network::AdMob, format_, ad_, nullptr)) {
            log::Info("AdMob: " + what_ + " not shown: another full-screen ad is on screen");
            return;
        }
        loaded_ = false;
    }

  private:
    std::weak_ptr<HouseAdDesk> desk_;
    std::shared_ptr<AdMobState> state_;
    Format format_;
    std::string what_;
    HouseAd ad_;
    bool loaded_ = false;
};

class OfflineInterstitial final : public AdMobInterstitial {
  public:
    OfflineInterstitial(std::shared_ptr<OfflineFullScreen> ad, std::string unit)
        : ad_(std::move(ad)), unit_(std::move(unit)) {}
    void LoadAd(const AdRequest&) override { ad_->Load(unit_); }
    bool IsLoaded() const override { return ad_->IsLoaded(); }
    void Show() override { ad_->Show(); }

  private:
    std::shared_ptr<OfflineFullScreen> ad_;
    std::string unit_;
};

class OfflineRewardedVideo final : public AdMobRewardedVideo {
  public:
    explicit OfflineRewardedVideo(std::shared_ptr<OfflineFullScreen> ad) : ad_(std::move(ad)) {}
    void LoadAd(const AdRequest&, std::string_view adUnit) override {
        ad_->Load(std::string(adUnit));
    }
    bool IsLoaded() const override { return ad_->IsLoaded(); }
    void Show() override { ad_->Show(); }

  private:
    std::shared_ptr<OfflineFullScreen> ad_;
};

class OfflineAdMob final : public AdMob {
  public:
    explicit OfflineAdMob(std::weak_ptr<HouseAdDesk> desk)
        : desk_(std::move(desk)), state_(std::make_shared<AdMobState>()) {}

    void Initialize(std::string_view appId) override {
        state_->initialised = true;
        log::Info("AdMob: initialised for application " + std::string(appId));
    }
    std::shared_ptr<AdMobBanner> NewBanner(std::string_view adUnit, BannerSize size,
                                           ScreenPosition position) override {
        return std::make_shared<OfflineBanner>(desk_, state_, std::string(adUnit), size, position);
    }
    std::shared_ptr<AdMobInterstitial> NewInterstitial(std::string_view adUnit) override {
        return std::make_shared<OfflineInterstitial>(
            std::make_shared<OfflineFullScreen>(desk_, state_, Format::Interstitial,
                                                "interstitial"),
            std::string(adUnit));
    }
    std::shared_ptr<AdMobRewardedVideo> NewRewardedVideo() override {
        return std::make_shared<OfflineRewardedVideo>(std::make_shared<OfflineFullScreen>(
            desk_, state_, Format::RewardedVideo, "rewarded video"));
    }

  private:
    std::weak_ptr<HouseAdDesk> desk_;
    std::shared_ptr<AdMobState> state_;
};

}  // namespace

std::unique_ptr<AdMob> MakeOfflineAdMob(std::weak_ptr<HouseAdDesk> desk) {
    return std::make_unique<OfflineAdMob>(std::move(desk));
}

}  // namespace ss::ads
