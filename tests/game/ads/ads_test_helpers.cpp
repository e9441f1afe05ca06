#include "tests/game/ads/ads_test_helpers.h"

#include <filesystem>

#include "engine/scene/scene_manager.h"
#include "game/ads/ad_manager.h"
#include "game/register_game_types.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/ad_surface.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/register_kit_types.h"

namespace ss::test {

AdsTest::AdsTest(const std::function<void(ads::AdsConfig&)>& change) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    game::ADManager::ResetClassState();
    engine_.SetStore(&store_);
    engine_.scenes().SetContentRoot(std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content");
    ads::AdsConfig config = networks().config();
    if (change) change(config);
    networks().Configure(config);
}

AdsTest::~AdsTest() {
    game::ADManager::ResetClassState();
}

ads::AdNetworks& AdsTest::networks() {
    return ads::AdNetworks::Of(engine_);
}

ads::HouseAdDesk& AdsTest::desk() {
    return networks().desk();
}

game::ADManager& AdsTest::AddManager() {
    return engine_.activeScene().CreateObject("ADManager").AddComponent<game::ADManager>();
}

game::ADManager& AdsTest::Launch() {
    first_ = &AddManager();
    engine_.RunPendingStarts();
    return *first_;
}

void AdsTest::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame(1.0 / 60.0);
}

void AdsTest::Advance(double seconds) {
    Frames(static_cast<int>(seconds * 60.0 + 0.5));
}

size_t AdsTest::shownCount() const {
    return const_cast<AdsTest*>(this)->desk().history().size();
}

bool AdsTest::ShownSince(size_t from, const std::string& prefix) const {
    const auto& h = const_cast<AdsTest*>(this)->desk().history();
    for (size_t i = from; i < h.size(); ++i)
        if (h[i].rfind(prefix, 0) == 0) return true;
    return false;
}

bool AdsTest::CloseFullScreen() {
    ads::AdSurface* s = desk().fullScreenAd();
    if (!s) return false;
    s->Close();
    Frames(1);
    return true;
}

}  // namespace ss::test
