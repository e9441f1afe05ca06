#pragma once
// A launch with the shipped content's ads configuration and one ad manager
// on an opening scene of its own; a memory-only settings store, a fixed
// frame time, the class-wide ad slots emptied first.
#include <functional>
#include <string>

#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "kits/ads/ads_config.h"

namespace ss::ads {
class AdNetworks;
class HouseAdDesk;
}  // namespace ss::ads

namespace ss::game {
class ADManager;
}

namespace ss::test {

class AdsTest {
  public:
    // `change` may adjust the shipped configuration before the manager starts.
    explicit AdsTest(const std::function<void(ads::AdsConfig&)>& change = {});
    ~AdsTest();

    // Another manager object in the active scene; it starts with the next frame.
    game::ADManager& AddManager();
    // Starts the first manager (wake and start) without running a frame.
    game::ADManager& Launch();
    void Advance(double seconds);
    void Frames(int count);

    Engine& engine() { return engine_; }
    SettingsStore& store() { return store_; }
    ads::AdNetworks& networks();
    ads::HouseAdDesk& desk();
    // "AdMob interstitial: remove_ads" lines of the ads shown since `from`.
    size_t shownCount() const;
    bool ShownSince(size_t from, const std::string& prefix) const;
    // Closes the full-screen ad on the screen, if any; true if there was one.
    bool CloseFullScreen();

  private:
    SettingsStore store_{std::filesystem::path()};
    Engine engine_;
    game::ADManager* first_ = nullptr;
};

}  // namespace ss::test
