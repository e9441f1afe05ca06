#pragma once
// StartApp as the game calls it: the SDK's one shared instance shows a
// launch splash and a default full-screen ad that loads and shows itself
// (nothing tests whether one is ready).
#include <memory>
#include <string_view>

namespace ss::ads {

class HouseAdDesk;

enum class StartAppAdMode { Automatic };

class StartAppAds {
  public:
    virtual ~StartAppAds() = default;
    // The splash, with no configuration.
    virtual void ShowSplash() = 0;
    virtual void ShowAd(StartAppAdMode mode, std::string_view tag) = 0;
};

std::unique_ptr<StartAppAds> MakeOfflineStartApp(std::weak_ptr<HouseAdDesk> desk);

}  // namespace ss::ads
