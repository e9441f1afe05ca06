#pragma once
// The four ad networks of one game, reached as
// `ads::AdNetworks::Of(engine).admob()` and so on. One per engine, a
// service of the kept scene, so it outlasts scene loads as the SDKs outlast
// the game's scenes. Each frame it delivers the networks' answers and
// handlers (after the scripts' Update, on the main thread).
//
// This build has no network access: each network is its offline back end,
// serving house ads through the shared HouseAdDesk. A build with the SDKs
// installs its own networks with the setters (docs/ads.md).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene_service.h"
#include "kits/ads/admob.h"
#include "kits/ads/ads_config.h"
#include "kits/ads/audience_network.h"
#include "kits/ads/startapp.h"
#include "kits/ads/video_ads.h"

namespace ss {
class Behaviour;
class Engine;
class Scene;
}  // namespace ss

namespace ss::ads {

class HouseAdDesk;

class AdNetworks : public SceneService {
  public:
    static constexpr const char* kConfigFile = "ads/ads.json";

    explicit AdNetworks(Scene& scene);
    ~AdNetworks() override;
    static AdNetworks& Of(Engine& engine);

    // Reads `root`/ads/ads.json. False, with the error logged, when the file
    // is broken; the networks then serve nothing and fail every request, as
    // they do for a content folder that has no such file.
    bool LoadConfig(const std::filesystem::path& contentRoot);
    void Configure(AdsConfig config);
    const AdsConfig& config() const;
    // Why the last configuration file could not be used; empty if it could.
    const std::string& configError() const { return configError_; }
    // Every network fails or never fills ("--ads fail" / "nofill").
    void SetMode(AdsMode mode);
    // A window shows the ads until the player closes them.
    void SetOnScreen(bool onScreen);

    AdMob& admob() { return *admob_; }
    VideoAdNetwork& videoAds() { return *video_; }
    StartAppAds& startApp() { return *startApp_; }
    AudienceNetwork& audienceNetwork() { return *audience_; }
    HouseAdDesk& desk() { return *desk_; }

    void SetAdMob(std::unique_ptr<AdMob> n) { admob_ = std::move(n); }
    void SetVideoAds(std::unique_ptr<VideoAdNetwork> n) { video_ = std::move(n); }
    void SetStartApp(std::unique_ptr<StartAppAds> n) { startApp_ = std::move(n); }
    void SetAudienceNetwork(std::unique_ptr<AudienceNetwork> n) { audience_ = std::move(n); }

    // The scripts that reach the networks for the game (its ad manager)
    // enlist here when enabled, so one can tell whether another is loaded
    // without walking every object each frame. Counted: not destroyed and
    // on an active object.
    void Enlist(Behaviour& gateway);
    int liveGateways();

    void Update(float dt) override;

  private:
    Engine& engine_;
    std::string configError_;
    std::shared_ptr<HouseAdDesk> desk_;
    std::unique_ptr<AdMob> admob_;
    std::unique_ptr<VideoAdNetwork> video_;
    std::unique_ptr<StartAppAds> startApp_;
    std::unique_ptr<AudienceNetwork> audience_;
    std::vector<Ref<Behaviour>> gateways_;
};

}  // namespace ss::ads
