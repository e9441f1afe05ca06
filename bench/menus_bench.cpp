// The menus' own cost: loading each menu scene, one idle frame of the main
// menu and of level select, and one frame of the snapping level strip while
// it glides, with heap allocations per frame (none in steady state).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    explicit Game(const std::filesystem::path& content) {
        ss::RegisterKitTypes();
        ss::game::RegisterGameTypes();
        engine.SetStore(&store);
        engine.scenes().SetContentRoot(content);
    }
    ss::SettingsStore store{std::filesystem::path()};
    ss::Engine engine;
};

const std::filesystem::path kContent = std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content";

void BM_MenuSceneLoad(benchmark::State& state, const char* scene) {
    Game g(kContent);
    for (auto _ : state)
        if (!g.engine.scenes().LoadSceneNow(scene)) state.SkipWithError("load failed");
}
BENCHMARK_CAPTURE(BM_MenuSceneLoad, Splash, "Splash")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuSceneLoad, Consent, "Consent")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuSceneLoad, MainMenu, "MainMenu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuSceneLoad, LevelSelection, "LevelSelection")
    ->Unit(benchmark::kMicrosecond);

// Frames of a screen left alone (the splash's wait excepted: it would move on).
void BM_MenuIdleFrame(benchmark::State& state, const char* scene) {
    Game g(kContent);
    g.store.SetInt("IsFirstTime", 0);
    if (!g.engine.scenes().LoadSceneNow(scene)) {
        state.SkipWithError("load failed");
        return;
    }
    for (int i = 0; i < 60; ++i) g.engine.Frame(kFrame);
    const long long before = ss::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        g.engine.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(ss::bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK_CAPTURE(BM_MenuIdleFrame, MainMenu, "MainMenu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuIdleFrame, LevelSelection, "LevelSelection")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MenuIdleFrame, ConsentDialog, "Consent")->Unit(benchmark::kMicrosecond);

// The strip is pushed off its rest every frame, so each frame measures the
// distances, the nearest button and a glide step.
void BM_ScrollerFrame(benchmark::State& state) {
    Game g(std::filesystem::path(STEELSTRIDE_TEST_DIR) / "fixtures/menus/scroller");
    if (!g.engine.scenes().LoadSceneNow("Scroller")) {
        state.SkipWithError("load failed");
        return;
    }
    ss::RectTransform* strip =
        g.engine.activeScene().Find("/Canvas/Viewport/Strip")->GetComponent<ss::RectTransform>();
    for (int i = 0; i < 60; ++i) g.engine.Frame(kFrame);
    const long long before = ss::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        strip->anchoredPosition.x = -130.0f;
        g.engine.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(ss::bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_ScrollerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
