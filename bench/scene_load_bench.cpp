// Loading a scene of 5,000 objects from its file: at once (read, check and
// build in one call) and in the background (reading on a worker thread,
// building on the main thread under the frame budget). The background figures
// are main-thread time per frame while the load runs, and the switch frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/type_builder.h"
#include "engine/scene/content_builder.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace ss {
namespace {

constexpr double kFrame = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

// A typical script: a few numbers, a name, a vector and two references.
struct BenchProp : Behaviour {
    static void Reflect(TypeBuilder<BenchProp>& t) {
        t.Field("health", &BenchProp::health)
            .Field("speed", &BenchProp::speed)
            .Field("label", &BenchProp::label)
            .Field("offset", &BenchProp::offset)
            .Field("muzzle", &BenchProp::muzzle)
            .Field("home", &BenchProp::home);
    }
    int health = 0;
    float speed = 0;
    std::string label;
    glm::vec3 offset{0};
    Ref<Transform> muzzle;
    Ref<GameObject> home;
};

// 1,000 instances of a four-object template with overrides, 1,000 plain
// objects with a script, under 20 district roots: 5,020 objects.
const std::filesystem::path& ContentFolder() {
    static const std::filesystem::path root = [] {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "steelstride_scene_bench";
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Empty", "Big"]})";
        std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
        std::string s = R"({"templates": {"Unit": {"tag": "Enemy", "components": [
            {"type": "BenchProp", "health": 100, "speed": 3.5, "label": "unit",
             "muzzle": "./Gun/Muzzle", "home": "/District0"}],
          "children": [{"name": "Body"}, {"name": "Gun", "position": [0, 1, 0],
                        "children": [{"name": "Muzzle", "position": [0, 0, 0.5]}]}]}},
          "objects": [)";
        for (int d = 0; d < 20; ++d) {
            s += std::string(d ? "," : "") + R"({"name": "District)" + std::to_string(d) +
                 R"(", "children": [)";
            for (int i = 0; i < 50; ++i) {
                const std::string n = std::to_string(i);
                s += std::string(i ? "," : "") + R"({"$template": "Unit", "name": "U)" + n +
                     R"(", "position": [)" + n + R"(, 0, 3], "rotation": [0, 45, 0],
                      "components": [{"type": "BenchProp", "health": )" +
                     n + "}]}";
                s += R"(,{"name": "P)" + n + R"(", "position": [)" + n +
                     R"(, 0, -3], "scale": 2, "components": [{"type": "BenchProp", "label": "prop",
                      "offset": [1, 2, 3], "home": "..", "muzzle": "../U)" +
                     n + "/Gun/Muzzle\"}]}";
            }
            s += "]}";
        }
        s += "]}";
        std::ofstream(dir / "scenes/Big.json") << s;
        return dir;
    }();
    return root;
}

void Setup() {
    RegisterType<BenchProp, Behaviour>("BenchProp");
    ContentFolder();
}

// Reading and checking only: the part a background load does on its worker.
void BM_ReadAndCheck5k(benchmark::State& state) {
    Setup();
    ContentFiles files(ContentFolder());
    BuildEntry entry{"Big", "scenes/Big.json", 1};
    for (auto _ : state) {
        ContentErrors errors;
        auto plan = CompileSceneContent(files, entry, errors);
        if (!plan || plan->objectCount < 5000) state.SkipWithError("the scene did not compile");
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_ReadAndCheck5k)->Unit(benchmark::kMillisecond);

// Everything at once on the main thread, as `LoadScene` does.
void BM_LoadAtOnce5k(benchmark::State& state) {
    Setup();
    Engine engine;
    ContentFiles files(ContentFolder());
    BuildEntry entry{"Big", "scenes/Big.json", 1};
    size_t objects = 0;
    for (auto _ : state) {
        ContentErrors errors;
        std::unique_ptr<Scene> scene = LoadSceneContent(engine, files, entry, errors);
        if (!scene) state.SkipWithError("the scene did not load");
        objects = scene ? scene->objectCount() : 0;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadAtOnce5k)->Unit(benchmark::kMillisecond);

// A background load started from a running game; each frame's main-thread
// time is measured while the load runs. The old scene is the empty one, so
// the switch frame shows the new scene waking, not an old one ending.
void BM_BackgroundLoad5k(benchmark::State& state) {
    Setup();
    Engine engine;
    engine.scenes().SetContentRoot(ContentFolder());
    double worstBuilding = 0, sumBuilding = 0, switchFrame = 0, afterSwitch = 0;
    int64_t buildingFrames = 0, waitingFrames = 0, loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().LoadSceneNow("Empty");
        state.ResumeTiming();
        auto load = engine.scenes().LoadSceneAsync("Big");
        while (!load->isDone()) {
            const auto t0 = Clock::now();
            engine.Frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (load->isDone()) {
                switchFrame = std::max(switchFrame, ms);
            } else if (load->progress() >= 0.3f) {
                // Past reading: this frame built objects.
                worstBuilding = std::max(worstBuilding, ms);
                sumBuilding += ms;
                ++buildingFrames;
            } else {
                ++waitingFrames;  // the worker is still reading
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        // The new scene's start step runs in the frame after the switch.
        const auto t0 = Clock::now();
        engine.Frame(kFrame);
        afterSwitch = std::max(
            afterSwitch, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (load->failed()) state.SkipWithError("the scene did not load");
        ++loads;
    }
    state.counters["worst_building_frame_ms"] = worstBuilding;
    state.counters["mean_building_frame_ms"] = buildingFrames ? sumBuilding / buildingFrames : 0;
    state.counters["building_frames_per_load"] = static_cast<double>(buildingFrames) / loads;
    state.counters["waiting_frames_per_load"] = static_cast<double>(waitingFrames) / loads;
    state.counters["switch_frame_ms"] = switchFrame;
    state.counters["start_frame_ms"] = afterSwitch;
}
BENCHMARK(BM_BackgroundLoad5k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace ss
