// A 1280 x 720 frame of a scene as the window front end draws it: the game's
// frame (Engine::Frame), then the scene renderer describing the loaded scenes
// (batches, renderers, particles, health bars, interface) and the Renderer
// drawing it. Scenes: "City" (tests/fixtures/window/city: a district of 100
// static buildings, the robot, soldiers with health bars, a burning wreck and
// the in-level interface) and the shipped "GamePlay" scene.
//
//   MainThreadOutsideDriver  game frame + describe + the renderer's CPU plan:
//                            what the main thread spends before any GL call
//   DescribeOnly             the scene renderer alone
//   FullFrame                all of it through the GL driver, glFinish'd
//
// Counters: draw calls by pass, the district's batch groups, heap
// allocations per steady frame; the label names the GL renderer. Run under
// xvfb-run -a where no display is open (SDL's offscreen driver works too).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/render/frame_plan.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_assets.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_system.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace {
using namespace ss;

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFrame = 1.0 / 60.0;

struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::optional<RenderTarget> target;
    std::string error;
};

Gl& SharedGl() {
    static Gl gl = [] {
        Gl g;
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.width = kSize.x;
        options.height = kSize.y;
        g.window = Window::Open(options, &g.error);
        if (g.window) g.renderer = Renderer::Create({}, &g.error);
        if (g.renderer) g.target = RenderTarget::Create(kSize, &g.error);
        return g;
    }();
    return gl;
}

// One loaded scene with everything that draws it.
struct Loaded {
    SettingsStore store{std::filesystem::path()};
    Engine engine;
    std::unique_ptr<SceneAssets> assets;
    std::unique_ptr<SceneRenderer> scene;
    DrawList world;
    UiCanvas ui;
    FramePlanner planner;
    FramePlan plan;
    std::string error;

    bool Load(const std::string& content, const std::string& name) {
        RegisterKitTypes();
        game::RegisterGameTypes();
        engine.SetStore(&store);
        engine.scenes().SetRepeatableLoads(500);
        if (!engine.scenes().SetContentRoot(content) || !engine.scenes().LoadSceneNow(name)) {
            error = "cannot load " + name + ": " + engine.scenes().lastError();
            return false;
        }
        UiSystem::Of(engine).SetScreenPixels(glm::vec2(kSize));
        assets = std::make_unique<SceneAssets>(engine.scenes().contentRoot());
        assets->Preload();
        scene = std::make_unique<SceneRenderer>(engine, *assets);
        return true;
    }
    bool Describe() { return scene->Describe(kSize, world, ui); }
};

std::string Content(int which) {
    return which == 0 ? std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/window/city"
                      : std::string(STEELSTRIDE_SOURCE_DIR) + "/content";
}
const char* SceneName(int which) {
    return which == 0 ? "City" : "GamePlay";
}

// Loads the scene for `state` (argument 0: City, 1: GamePlay) and warms it
// up, or reports why it cannot.
std::unique_ptr<Loaded> Prepare(benchmark::State& state) {
    Gl& gl = SharedGl();
    if (!gl.target) {
        state.SkipWithError(("no OpenGL window: " + gl.error).c_str());
        return nullptr;
    }
    auto s = std::make_unique<Loaded>();
    if (!s->Load(Content(state.range(0)), SceneName(state.range(0)))) {
        state.SkipWithError(s->error.c_str());
        return nullptr;
    }
    // Warm-up: batches built, lists and buffers grown to their steady size.
    for (int i = 0; i < 30; ++i) {
        s->engine.Frame(kFrame);
        const bool camera = s->Describe();
        gl.renderer->Render(camera ? &s->world : nullptr, &s->ui, &*gl.target, kSize);
    }
    glFinish();
    state.SetLabel(std::string(SceneName(state.range(0))) + ", " + gl.window->glRenderer());
    return s;
}

void Report(benchmark::State& state, const Loaded& s, long long allocations) {
    const RenderStats& r = SharedGl().renderer->stats();
    state.counters["draw calls"] = r.drawCalls;
    state.counters["scene draws"] = r.sceneDrawCalls;
    state.counters["shadow draws"] = r.shadowDrawCalls;
    state.counters["ui draws"] = r.interfaceDrawCalls;
    state.counters["batched"] = s.scene->stats().batchedRenderers;
    // The static district's whole cost: its lit groups and its shadow casters.
    state.counters["district draws"] =
        s.scene->stats().batchGroups + s.scene->stats().batchCasterGroups;
    state.counters["dynamic"] = s.scene->stats().dynamicRenderers;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void MainThreadOutsideDriver(benchmark::State& state) {
    std::unique_ptr<Loaded> s = Prepare(state);
    if (!s) return;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        s->engine.Frame(kFrame);
        if (s->Describe())
            s->planner.Plan(s->world, kSize, SharedGl().renderer->shadowMapSize(), &s->plan);
        benchmark::DoNotOptimize(s->plan.opaque.data());
    }
    Report(state, *s, bench::Allocations() - before);
}
BENCHMARK(MainThreadOutsideDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void DescribeOnly(benchmark::State& state) {
    std::unique_ptr<Loaded> s = Prepare(state);
    if (!s) return;
    const long long before = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(s->Describe());
    Report(state, *s, bench::Allocations() - before);
}
BENCHMARK(DescribeOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void FullFrame(benchmark::State& state) {
    std::unique_ptr<Loaded> s = Prepare(state);
    if (!s) return;
    Gl& gl = SharedGl();
    const long long before = bench::Allocations();
    for (auto _ : state) {
        s->engine.Frame(kFrame);
        const bool camera = s->Describe();
        gl.renderer->Render(camera ? &s->world : nullptr, &s->ui, &*gl.target, kSize);
        glFinish();  // the driver's raster time belongs to the frame
    }
    Report(state, *s, bench::Allocations() - before);
}
BENCHMARK(FullFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
