#pragma once
// Audience Network as the game calls it: a banner view, a rewarded video and
// an interstitial, each made with a placement identifier, registered with
// the game object whose handlers it reports to, given four handlers (loaded,
// failed with an error text, impression, click), loaded, shown and disposed.
// Handlers arrive on the main thread, and only while the registered object
// lives.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kits/ads/ad_formats.h"

namespace ss {
class GameObject;
}

namespace ss::ads {

class HouseAdDesk;

struct AudienceHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void()> impression;
    std::function<void()> click;
};

class AudienceAd {
  public:
    virtual ~AudienceAd() = default;
    virtual void Register(GameObject& object) = 0;
    AudienceHandlers handlers;
    virtual void LoadAd() = 0;
    virtual void Dispose() = 0;
    virtual bool IsValid() const = 0;  // loaded and not yet shown or disposed
};

class AudienceBanner : public AudienceAd {
  public:
    virtual void Show(ScreenPosition position) = 0;
    virtual bool onScreen() const = 0;
};

class AudienceFullScreen : public AudienceAd {
  public:
    virtual bool Show() = 0;
};

class AudienceNetwork {
  public:
    virtual ~AudienceNetwork() = default;
    virtual std::shared_ptr<AudienceBanner> NewBanner(std::string_view placementId,
                                                      BannerSize size) = 0;
    virtual std::shared_ptr<AudienceFullScreen> NewRewardedVideo(std::string_view placementId) = 0;
    virtual std::shared_ptr<AudienceFullScreen> NewInterstitial(std::string_view placementId) = 0;
};

std::unique_ptr<AudienceNetwork> MakeOfflineAudienceNetwork(std::weak_ptr<HouseAdDesk> desk);

}  // namespace ss::ads
