// StartApp served offline: the splash and the default ad each load a house
// ad and show it as soon as it arrives.
#include <string>

#include "engine/core/log.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/ads/startapp.h"

namespace ss::ads {

namespace {

class OfflineStartApp final : public StartAppAds {
  public:
    explicit OfflineStartApp(std::weak_ptr<HouseAdDesk> desk) : desk_(std::move(desk)) {}

    void ShowSplash() override { LoadAndShow(Format::Splash, "splash"); }
    void ShowAd(StartAppAdMode, std::string_view) override {
        LoadAndShow(Format::Interstitial, "ad");
    }

  private:
    void LoadAndShow(Format format, std::string what) {
        std::shared_ptr<HouseAdDesk> desk = desk_.lock();
        if (!desk) return;
        std::weak_ptr<HouseAdDesk> weak = desk_;
        desk->Request(
            Network::StartApp, format,
            [weak, format, what](const HouseAd& ad) {
                std::shared_ptr<HouseAdDesk> d = weak.lock();
                if (d && !d->ShowFullScreen(Network::StartApp, format, ad, nullptr))
                    log::Info("StartApp: " + what +
                              " not shown: another full-screen ad is on screen");
            },
            [what](const std::string& error) {
                log::Info("StartApp: " + what + " failed to load: " + error);
            });
    }

    std::weak_ptr<HouseAdDesk> desk_;
};

}  // namespace

std::unique_ptr<StartAppAds> MakeOfflineStartApp(std::weak_ptr<HouseAdDesk> desk) {
    return std::make_unique<OfflineStartApp>(std::move(desk));
}

}  // namespace ss::ads
