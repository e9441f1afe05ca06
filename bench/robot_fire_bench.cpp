// The robot firing without pause in a running level: every frame under a
// held FIRE button (twin volleys every 0.2 s, bullets and flashes coming
// back to the spawn pool), with the heap allocations per frame, which should
// be none once the pool has grown to the bullets alive at once.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/alloc_counter.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/player/player_shooting_controls.h"
#include "game/register_game_types.h"
#include "game/ui/ui_manager.h"
#include "kits/register_kit_types.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    Game() {
        ss::RegisterKitTypes();
        ss::game::RegisterGameTypes();
        engine.SetStore(&store);
        engine.scenes().SetContentRoot(std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content");
        store.SetInt("CurrentLevel", 3);
    }
    ss::SettingsStore store{std::filesystem::path()};
    ss::Engine engine;
};

void BM_RobotFiringFrame(benchmark::State& state) {
    Game g;
    if (!g.engine.scenes().LoadSceneNow("GamePlay")) {
        state.SkipWithError("load failed");
        return;
    }
    // The opening story holds the level until it is closed.
    ss::game::UIManager::instance->DisableInitialStory();
    ss::game::GameManager::instance->timerRef->StartTimer(1.0e7f);
    ss::game::GameManager::instance->playerHealth = 1.0e9f;
    g.engine.input().SetButton("FireBullets", true);
    g.engine.input().SetAxis("Vertical", state.range(0) ? 1.0f : 0.0f);
    // Past the bullets' 2 s lifetime: the pool holds all it will need.
    for (int i = 0; i < 60 * 5; ++i) g.engine.Frame(kFrame);
    const long long before = ss::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        g.engine.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(ss::bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RobotFiringFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"walking"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
