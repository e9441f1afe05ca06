// ADManager's AdMob banner slots: each show operation puts a new view into
// its slot, each hide operation destroys the view in it. Neither does
// anything while "RemoveAD" is set.
#include "engine/scene/engine.h"
#include "game/ads/ad_manager.h"
#include "kits/ads/ad_networks.h"

namespace ss::game {

using ads::BannerSize;
using ads::ScreenPosition;

void ADManager::ShowBanner(std::shared_ptr<ads::AdMobBanner>& slot, const std::string& unit,
                           BannerSize size, ScreenPosition position) {
    if (adsRemoved()) return;
    slot = networks().admob().NewBanner(unit, size, position);
    slot->LoadAd(ads::AdRequest{});
}

void ADManager::HideBanner(std::shared_ptr<ads::AdMobBanner>& slot) {
    if (adsRemoved()) return;
    // The slot keeps its (now destroyed) view.
    if (slot) slot->Destroy();
}

void ADManager::ShowBannerTop_Right() {
    // The game's own banner, at the top centre despite its name.
    ShowBanner(Top_RightbannerView, networks().config().accounts.admobBannerUnit,
               BannerSize::Standard, ScreenPosition::TopCentre);
}

void ADManager::ShowBannerTop_Left() {
    ShowBanner(Top_LeftbannerView, networks().config().accounts.admobTestBannerUnit,
               BannerSize::Standard, ScreenPosition::TopLeft);
}

void ADManager::ShowBannerLarge_Right() {
    ShowBanner(Large_RightbannerView, networks().config().accounts.admobLargeBannerUnit,
               BannerSize::MediumRectangle, ScreenPosition::BottomRight);
}

void ADManager::ShowBannerLarge_Left() {
    ShowBanner(Large_LeftbannerView, networks().config().accounts.admobLargeBannerUnit,
               BannerSize::MediumRectangle, ScreenPosition::BottomLeft);
}

void ADManager::ShowBannerBottom_Left() {
    ShowBanner(Bottom_LeftbannerView, networks().config().accounts.admobTestBannerUnit,
               BannerSize::Standard, ScreenPosition::BottomLeft);
}

void ADManager::ShowBannerBottom_Right() {
    ShowBanner(Bottom_RightbannerView, networks().config().accounts.admobTestBannerUnit,
               BannerSize::Standard, ScreenPosition::BottomRight);
}

void ADManager::HideBannerTop_Right() {
    HideBanner(Top_RightbannerView);
}

void ADManager::HideBannerTop_Left() {
    HideBanner(Top_LeftbannerView);
}

void ADManager::HideBannerLarge_Right() {
    HideBanner(Large_RightbannerView);
}

void ADManager::HideBannerLarge_Left() {
    HideBanner(Large_LeftbannerView);
}

void ADManager::HideBannerBottom_Left() {
    HideBanner(Bottom_LeftbannerView);
}

void ADManager::HideBannerBottom_Right() {
    HideBanner(Bottom_RightbannerView);
}

}  // namespace ss::game
