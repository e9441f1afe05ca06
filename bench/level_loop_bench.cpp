// The gameplay scene's own cost: loading it, and one frame of a running
// level (countdown, bars, camera, minimap, enemies standing by) with its
// heap allocations, which should be none in steady state, with the teaching
// prompts looking (a new save) and with nothing left to teach.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/alloc_counter.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/register_game_types.h"
#include "game/ui/teaching_prompts.h"
#include "game/ui/ui_manager.h"
#include "kits/register_kit_types.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    Game(int level) {
        ss::RegisterKitTypes();
        ss::game::RegisterGameTypes();
        engine.SetStore(&store);
        engine.scenes().SetContentRoot(std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content");
        store.SetInt("CurrentLevel", level);
    }
    ss::SettingsStore store{std::filesystem::path()};
    ss::Engine engine;
};

void BM_GamePlayLoad(benchmark::State& state) {
    Game g(3);
    for (auto _ : state) {
        if (!g.engine.scenes().LoadSceneNow("GamePlay")) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_GamePlayLoad)->Unit(benchmark::kMillisecond);

// Argument 1: every in-level lesson already taught in this save (the
// teaching prompts then do nothing); 0: a new save, the prompts looking.
void BM_LevelFrame(benchmark::State& state) {
    Game g(3);
    if (state.range(0) == 1)
        for (const auto& lesson : ss::game::kLessons) g.store.SetInt(lesson.storeKey, 1);
    if (!g.engine.scenes().LoadSceneNow("GamePlay")) {
        state.SkipWithError("load failed");
        return;
    }
    ss::game::UIManager::instance->DisableInitialStory();
    // Long enough that the level never ends while measured.
    ss::game::GameManager::instance->timerRef->StartTimer(1.0e7f);
    // The wave is out, the story typed, every list at its size.
    for (int i = 0; i < 60 * 40; ++i) g.engine.Frame(kFrame);
    const long long before = ss::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        g.engine.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(ss::bench::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
