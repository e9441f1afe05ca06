// What the ads cost the game's frames: a main-menu frame with the ad manager
// kept alive and its top banner up (against the same menu without ads), and
// the frame on which a full-screen interstitial is built and the one that
// takes it away, with heap allocations per frame (none while nothing
// changes on screen).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/alloc_counter.h"
#include "bench/support/frame_allocs.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/ads/ad_manager.h"
#include "game/register_game_types.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/ad_surface.h"
#include "kits/ads/house_ad_desk.h"
#include "kits/register_kit_types.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    Game() {
        ss::RegisterKitTypes();
        ss::game::RegisterGameTypes();
        ss::game::ADManager::ResetClassState();
        engine.SetStore(&store);
        engine.scenes().SetContentRoot(std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content");
        store.SetInt("IsFirstTime", 1);  // the consent was given before
    }
    ~Game() { ss::game::ADManager::ResetClassState(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    ss::ads::HouseAdDesk& desk() { return ss::ads::AdNetworks::Of(engine).desk(); }
    // The opening scene as a launch runs it: the manager starts, the splash
    // and the banner arrive after the networks' latency, the splash is closed.
    bool Launch() {
        if (!engine.scenes().LoadSceneNow("Splash")) return false;
        Frames(70);
        if (ss::ads::AdSurface* splash = desk().fullScreenAd()) splash->Close();
        Frames(1);
        if (!engine.scenes().LoadSceneNow("MainMenu")) return false;
        Frames(60);
        return true;
    }
    ss::log::Capture quiet{true};  // every ad logs a line; keep the figures readable
    ss::SettingsStore store{std::filesystem::path()};
    ss::Engine engine;
};

ss::game::ADManager* Manager(ss::Engine& engine) {
    ss::GameObject* keeper = engine.persistentScene().Find("/ADManager");
    return keeper ? keeper->GetComponent<ss::game::ADManager>() : nullptr;
}

void BM_MainMenuFrameWithTheBanner(benchmark::State& state) {
    Game g;
    if (!g.Launch() || !Manager(g.engine)) {
        state.SkipWithError("launch failed");
        return;
    }
    ss::bench::TimeFrames(state, g.engine, kFrame);
}
BENCHMARK(BM_MainMenuFrameWithTheBanner)->Unit(benchmark::kMicrosecond);

// The same screen with no ad manager, for the difference.
void BM_MainMenuFrameWithoutAds(benchmark::State& state) {
    Game g;
    if (!g.engine.scenes().LoadSceneNow("MainMenu")) {
        state.SkipWithError("load failed");
        return;
    }
    g.Frames(60);
    ss::bench::TimeFrames(state, g.engine, kFrame);
}
BENCHMARK(BM_MainMenuFrameWithoutAds)->Unit(benchmark::kMicrosecond);

// One interstitial: the call, the frame it appears on, the close and the
// frame it leaves on. The replacement's loading frames are not counted.
void BM_InterstitialShownAndClosed(benchmark::State& state) {
    Game g;
    ss::game::ADManager* m = g.Launch() ? Manager(g.engine) : nullptr;
    if (!m) {
        state.SkipWithError("launch failed");
        return;
    }
    for (auto _ : state) {
        m->ShowInterstitial();
        g.engine.Frame(kFrame);
        ss::ads::AdSurface* ad = g.desk().fullScreenAd();
        if (!ad) {
            state.SkipWithError("no interstitial on screen");
            return;
        }
        ad->Close();
        g.engine.Frame(kFrame);
        state.PauseTiming();
        g.Frames(70);  // the next one loads
        g.quiet.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InterstitialShownAndClosed)->Unit(benchmark::kMicrosecond);

}  // namespace
