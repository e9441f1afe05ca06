#include "kits/ads/ad_networks.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "kits/ads/house_ad_desk.h"

namespace ss::ads {

AdNetworks::AdNetworks(Scene& scene)
    : engine_(scene.engine()), desk_(std::make_shared<HouseAdDesk>(scene.engine())) {
    admob_ = MakeOfflineAdMob(desk_);
    video_ = MakeOfflineVideoAds(desk_);
    startApp_ = MakeOfflineStartApp(desk_);
    audience_ = MakeOfflineAudienceNetwork(desk_);
    // A game made without the application (tests) reads the content the
    // scenes come from.
    const std::filesystem::path& root = engine_.scenes().contentRoot();
    if (!root.empty()) LoadConfig(root);
}

AdNetworks::~AdNetworks() = default;

AdNetworks& AdNetworks::Of(Engine& engine) {
    return engine.persistentScene().Service<AdNetworks>();
}

bool AdNetworks::LoadConfig(const std::filesystem::path& contentRoot) {
    const std::filesystem::path file = contentRoot / kConfigFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A content folder without ads (a test fixture, a trimmed build):
        // the networks answer every request with "No house ad to serve".
        configError_.clear();
        desk_->Configure(AdsConfig{});
        return true;
    }
    ParsedAdsConfig parsed = ReadAdsConfig(file);
    configError_ = parsed.error;
    if (!parsed.error.empty()) {
        log::Error("the ads configuration cannot be used: " + parsed.error);
        desk_->Configure(AdsConfig{});
        return false;
    }
    desk_->Configure(std::move(parsed.config));
    return true;
}

void AdNetworks::Configure(AdsConfig config) {
    configError_.clear();
    desk_->Configure(std::move(config));
}

const AdsConfig& AdNetworks::config() const {
    return desk_->config();
}

void AdNetworks::SetMode(AdsMode mode) {
    desk_->SetMode(mode);
}

void AdNetworks::SetOnScreen(bool onScreen) {
    desk_->SetOnScreen(onScreen);
}

void AdNetworks::Enlist(Behaviour& gateway) {
    for (const Ref<Behaviour>& g : gateways_)
        if (g.get() == &gateway) return;
    gateways_.emplace_back(&gateway);
}

int AdNetworks::liveGateways() {
    std::erase_if(gateways_, [](const Ref<Behaviour>& g) { return !g; });
    return static_cast<int>(
        std::count_if(gateways_.begin(), gateways_.end(),
                      [](const Ref<Behaviour>& g) { return g->gameObject().activeInHierarchy(); }));
}

void AdNetworks::Update(float) {
    desk_->Deliver();
}

}  // namespace ss::ads
