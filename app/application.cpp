#include "app/application.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "game/register_game_types.h"
#include "kits/ads/ad_networks.h"
#include "kits/browser/browser.h"
#include "kits/register_kit_types.h"

namespace ss::app {

namespace {
std::filesystem::path StorePath(const Options& o) {
    if (o.store) return *o.store;
    // A scenario or a monkey must never touch the player's own progress.
    if (o.scenario || o.monkey || o.replay) return {};
    return SettingsStore::DefaultPath();
}
}  // namespace

Application::Application(const Options& options)
    : options_(options), store_(std::make_unique<SettingsStore>(StorePath(options))) {}

Application::~Application() = default;

std::string Application::DefaultContentRoot() {
    return STEELSTRIDE_CONTENT_DIR;
}

bool Application::Init() {
    RegisterKitTypes();
    game::RegisterGameTypes();
    engine_.SetStore(store_.get());
    engine_.random().Seed(options_.seed);
    const std::string root = options_.content ? *options_.content : DefaultContentRoot();
    if (!std::filesystem::is_directory(root)) {
        log::Error("the content folder '" + root + "' does not exist");
        return false;
    }
    // Headless runs repeat frame for frame; the window front end, which runs
    // on the real clock, switches background loads back to a time budget.
    engine_.scenes().SetRepeatableLoads(kRepeatableLoadItems);
    if (!engine_.scenes().SetContentRoot(root)) return false;
    if (options_.baked) {
        if (!std::filesystem::is_directory(*options_.baked)) {
            log::Error("the baked folder '" + *options_.baked + "' does not exist");
            return false;
        }
        engine_.scenes().SetBakedRoot(*options_.baked);
    }
    // Sounds come from the same content folder as the scenes.
    AudioSystem::Of(engine_).SetContentRoot(root);
    // The ads configuration is content too: a broken file stops the game
    // here, with its place and problem logged.
    ads::AdNetworks& ads = ads::AdNetworks::Of(engine_);
    if (!ads.LoadConfig(root)) return false;
    if (options_.ads) ads.SetMode(*ads::ParseAdsMode(*options_.ads));
    if (options_.safeArea) {
        const std::array<int, 4>& a = *options_.safeArea;
        UiSystem::Of(engine_).SetSafeAreaInsets(glm::vec4(a[0], a[1], a[2], a[3]));
    }
    if (options_.platform) {
        const std::string& p = *options_.platform;
        Browser::Of(engine_).SetPlatform(p == "android" ? DevicePlatform::Android
                                         : p == "ios"   ? DevicePlatform::IOS
                                                        : DevicePlatform::Desktop);
    }
    return true;
}

bool Application::LoadStartScene() {
    SceneManager& scenes = engine_.scenes();
    if (!options_.scene) return scenes.LoadSceneNow(0);
    if (std::optional<int> position = SceneManager::AsBuildPosition(*options_.scene))
        return scenes.LoadSceneNow(*position);
    return scenes.LoadSceneNow(*options_.scene);
}

}  // namespace ss::app
