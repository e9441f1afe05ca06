// The frame's animation step over a crowd: 200 figures of 20 parts each,
// playing a controller of three layers (a walk/idle blend by "Forward" on the
// base, two override layers at part weight), with footstep events calling a
// script twice a pass; every part sampled and written every frame. Reports
// the heap allocations per frame, which should be none in steady state.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/engine.h"

namespace {

constexpr int kFigures = 200;
constexpr int kParts = 20;

class Feet : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<Feet>& t) { t.Op("Step", &Feet::Step); }
    void Step() { ++steps; }
    int steps = 0;
};

// A clip swinging every part about x (and the even ones up and down) by
// `amplitude` degrees over `length` seconds.
std::string Clip(const std::string& name, float length, float amplitude, int firstPart, int parts,
                 bool events) {
    std::string s = "\"" + name + "\": {\"length\": " + std::to_string(length) + ", \"curves\": [";
    for (int p = firstPart; p < firstPart + parts; ++p) {
        const std::string a = std::to_string(amplitude + p);
        const std::string h = std::to_string(length / 2), e = std::to_string(length);
        if (p > firstPart) s += ", ";
        s += "{\"path\": \"Body/P" + std::to_string(p) + "\", \"rotation\": [[0, " + a +
             ", 0, 0], [" + std::to_string(length / 4) + ", 0, 5, 0], [" + h + ", -" + a +
             ", 0, 0], [" + e + ", " + a + ", 0, 0]]";
        if (p % 2 == 0)
            s += ", \"position\": [[0, 0, " + std::to_string(p * 0.2f) + ", 0], [" + h + ", 0, " +
                 std::to_string(p * 0.2f + 0.1f) + ", 0], [" + e + ", 0, " +
                 std::to_string(p * 0.2f) + ", 0]]";
        s += "}";
    }
    s += "]";
    if (events)
        s += ", \"events\": [{\"time\": " + std::to_string(length / 4) +
             ", \"call\": \"Step\"}, {\"time\": " + std::to_string(3 * length / 4) +
             ", \"call\": \"Step\"}]";
    return s + "}";
}

std::string SceneText() {
    std::string parts;
    for (int p = 0; p < kParts; ++p)
        parts += std::string(p ? ", " : "") + "{\"name\": \"P" + std::to_string(p) + "\"}";
    std::string s = R"({"animations": {"Crowd": {
      "parameters": {"Forward": "float", "Wave": "trigger"},
      "clips": {)" + Clip("Idle", 2.0f, 4.0f, 0, kParts, false) +
                    ", " + Clip("Walk", 1.0f, 25.0f, 0, kParts, true) + ", " +
                    Clip("Arms", 1.5f, 40.0f, 10, 10, false) + ", " +
                    Clip("Look", 3.0f, 15.0f, 0, 10, false) + R"(},
      "layers": [
        {"states": {"Move": {"blend": "Forward", "clips": [["Idle", 0], ["Walk", 1]], "loop": true}}},
        {"weight": 0.6, "states": {"Arms": {"clip": "Arms", "loop": true}}},
        {"weight": 0.3, "states": {"Look": {"clip": "Look", "loop": true}}}
      ]}},
      "templates": {"Figure": {"components": [{"type": "Animator", "controller": "Crowd"},
                                              {"type": "Feet"}],
                               "children": [{"name": "Body", "children": [)" +
                    parts + R"(]}]}},
      "objects": [)";
    for (int f = 0; f < kFigures; ++f)
        s += std::string(f ? ", " : "") + "{\"$template\": \"Figure\", \"name\": \"F" +
             std::to_string(f) + "\", \"position\": [" + std::to_string(f % 20 * 3) + ", 0, " +
             std::to_string(f / 20 * 3) + "]}";
    return s + "]}";
}

void BM_AnimateCrowd(benchmark::State& state) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        ss::RegisterType<Feet, ss::Behaviour>("Feet");
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "steelstride_anim_bench";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Crowd.json") << SceneText();
    ss::Engine engine;
    ss::ContentErrors errors;
    auto scene = ss::LoadSceneContent(engine, ss::ContentFiles(root),
                                      {"Crowd", "scenes/Crowd.json", 0}, errors);
    std::filesystem::remove_all(root);
    if (!scene) {
        state.SkipWithError(errors.Summary("Crowd").c_str());
        return;
    }
    engine.ActivateScene(std::move(scene));
    engine.RunPendingStarts();
    ss::AnimationSystem& anim = ss::AnimationSystem::Of(engine);
    int i = 0;
    for (ss::Animator* a : engine.FindObjectsOfType<ss::Animator>())
        a->SetFloat("Forward", 0.2f + 0.6f * static_cast<float>(i++ % 5) / 4.0f);
    constexpr float kDt = 1.0f / 60.0f;
    // Every figure binds its parts on its first frame.
    for (int f = 0; f < 10; ++f) anim.Animate(kDt);
    const long long before = ss::bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        anim.Animate(kDt);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(ss::bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["figures"] = static_cast<double>(anim.liveCount());
}
BENCHMARK(BM_AnimateCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
