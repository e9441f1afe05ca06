// Audience Network served offline. Every handler goes through the desk's
// delivery, and only while the object the ad was registered with lives.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "kits/ads/audience_network.h"
#include "kits/ads/house_ad_desk.h"

namespace ss::ads {

namespace {

template <class Base>
class OfflineAudienceAd : public Base,
                          public std::enable_shared_from_this<OfflineAudienceAd<Base>> {
  public:
    OfflineAudienceAd(std::weak_ptr<HouseAdDesk> desk, Format format, BannerSize size)
        : desk_(std::move(desk)), format_(format), size_(size) {}
    ~OfflineAudienceAd() override { RemoveView(); }

    void Register(GameObject& object) override { owner_ = &object; }
    void LoadAd() override {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk || disposed_) return;
        auto weak = this->weak_from_this();
        desk->Request(
            Network::AudienceNetwork, format_,
            [weak](const HouseAd& ad) {
                auto self = weak.lock();
                if (!self || self->disposed_) return;
                self->ad_ = ad;
                self->loaded_ = true;
                self->Report(self->handlers.loaded);
            },
            [weak](const std::string& error) {
                auto self = weak.lock();
                if (!self || self->disposed_ || !self->owner_ || !self->handlers.failed) return;
                self->handlers.failed(error);
            });
    }
    void Dispose() override {
        disposed_ = true;
        loaded_ = false;
        RemoveView();
    }
    bool IsValid() const override { return loaded_ && !disposed_; }

    // Banner.
    void ShowBanner(ScreenPosition position) {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk || !IsValid()) return;
        desk->RemoveBanner(view_);
        view_ = desk->ShowBanner(Network::AudienceNetwork, ad_, size_, position);
        PostImpression(*desk);
    }
    bool bannerOnScreen() const { return static_cast<bool>(view_); }

    // Interstitial, rewarded video.
    bool ShowFullScreen() {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk || !IsValid()) return false;
        // The handlers go with the ad on the screen: the game may replace
        // this object at once with the next one it loads.
        if (!desk->ShowFullScreen(Network::AudienceNetwork, format_, ad_, nullptr,
                                  [owner = owner_, click = this->handlers.click] {
                                      if (owner && click) click();
                                  }))
            return false;
        loaded_ = false;
        PostImpression(*desk);
        return true;
    }

  private:
    // Handlers run from the desk's delivery; the registered object must
    // still be there.
    void Report(const std::function<void()>& handler) {
        if (owner_ && handler) handler();
    }
    void PostImpression(HouseAdDesk& desk) {
        desk.Post([owner = owner_, impression = this->handlers.impression] {
            if (owner && impression) impression();
        });
    }
    void RemoveView() {
        if (std::shared_ptr<HouseAdDesk> desk = desk_.lock()) desk->RemoveBanner(view_);
    }

    std::weak_ptr<HouseAdDesk> desk_;
    Format format_;
    BannerSize size_;
    Ref<GameObject> owner_;
    Ref<GameObject> view_;
    HouseAd ad_;
    bool loaded_ = false;
    bool disposed_ = false;
};

class OfflineBanner final : public OfflineAudienceAd<AudienceBanner> {
  public:
    using OfflineAudienceAd::OfflineAudienceAd;
    void Show(ScreenPosition position) override { ShowBanner(position); }
    bool onScreen() const override { return bannerOnScreen(); }
};

class OfflineFullScreen final : public OfflineAudienceAd<AudienceFullScreen> {
  public:
    using OfflineAudienceAd::OfflineAudienceAd;
    bool Show() override { return ShowFullScreen(); }
};

class OfflineAudienceNetwork final : public AudienceNetwork {
  public:
    explicit OfflineAudienceNetwork(std::weak_ptr<HouseAdDesk> desk) : desk_(std::move(desk)) {}
    std::shared_ptr<AudienceBanner> NewBanner(std::string_view, BannerSize size) override {
        return std::make_shared<OfflineBanner>(desk_, Format::Banner, size);
    }
    std::shared_ptr<AudienceFullScreen> NewRewardedVideo(std::string_view) override {
        return std::make_shared<OfflineFullScreen>(desk_, Format::RewardedVideo,
                                                   BannerSize::Standard);
    }
    std::shared_ptr<AudienceFullScreen> NewInterstitial(std::string_view) override {
        return std::make_shared<OfflineFullScreen>(desk_, Format::Interstitial,
                                                   BannerSize::Standard);
    }

  private:
    std::weak_ptr<HouseAdDesk> desk_;
};

}  // namespace

std::unique_ptr<AudienceNetwork> MakeOfflineAudienceNetwork(std::weak_ptr<HouseAdDesk> desk) {
    return std::make_unique<OfflineAudienceNetwork>(std::move(desk));
}

}  // namespace ss::ads
