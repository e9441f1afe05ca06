// The engine core's per-frame costs, each beside its baseline in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A script whose per-frame step does nothing (but is overridden, so the
// frame really calls it).
struct Idle : Behaviour {
    int n = 0;
    void Update() override { benchmark::DoNotOptimize(n); }
};

struct Callee : Behaviour {
    static void Reflect(TypeBuilder<Callee>& t) { t.Op("Tick", &Callee::Tick); }
    int ticks = 0;
    void Tick() { ++ticks; }
    Routine WaitOnce(float s) {
        co_await WaitForSeconds(s);
        ++ticks;
    }
};

void RegisterBenchTypes() {
    RegisterType<Idle, Behaviour>("BenchIdle");
    RegisterType<Callee, Behaviour>("BenchCallee");
}

// Baseline: the same objects' Update through a plain loop of virtual calls.
void BM_RawVirtualLoop10k(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    std::vector<Behaviour*> items;
    for (int i = 0; i < 10000; ++i)
        items.push_back(&engine.activeScene().CreateObject("o").AddComponent<Idle>());
    for (auto _ : state)
        for (Behaviour* b : items) b->Update();
}
BENCHMARK(BM_RawVirtualLoop10k);

void BM_Frame10kIdleBehaviours(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    for (int i = 0; i < 10000; ++i) engine.activeScene().CreateObject("o").AddComponent<Idle>();
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);  // start everything
    const long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Frame10kIdleBehaviours);

// 10,000 delayed calls all due in the same frame; time per call.
void BM_DueDelayedCalls10k(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    std::vector<Callee*> callees;
    for (int i = 0; i < 100; ++i)
        callees.push_back(&engine.activeScene().CreateObject("c").AddComponent<Callee>());
    engine.Frame(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i) callees[static_cast<size_t>(i % 100)]->Invoke("Tick", 0.001f);
        engine.Frame(kFrame);  // set up in an earlier frame
        state.ResumeTiming();
        engine.delayedCalls().Tick(engine.time().time + 1.0, engine.time().frameCount + 1, engine);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DueDelayedCalls10k)->Unit(benchmark::kMicrosecond);

// 10,000 routine waits all falling due in the same frame; time per resume.
void BM_DueRoutineWaits10k(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    Callee& c = engine.activeScene().CreateObject("c").AddComponent<Callee>();
    engine.Frame(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i) c.StartCoroutine(c.WaitOnce(0.001f));
        engine.Frame(kFrame);
        state.ResumeTiming();
        engine.routines().Tick(engine.time().time + 1.0, engine.time().frameCount + 1);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DueRoutineWaits10k)->Unit(benchmark::kMicrosecond);

// A frame with 10,000 delayed calls pending, none due.
void BM_FrameWith10kPendingCalls(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    Callee& c = engine.activeScene().CreateObject("c").AddComponent<Callee>();
    for (int i = 0; i < 10000; ++i) c.Invoke("Tick", 1e6f + static_cast<float>(i));
    engine.Frame(kFrame);
    const long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWith10kPendingCalls)->Unit(benchmark::kMicrosecond);

// Baseline for the above: an empty frame.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Spawning and destroying 1,000 copies of a 10-object template; per copy.
void BM_SpawnDestroy1000Copies(benchmark::State& state) {
    RegisterBenchTypes();
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& t = s.CreateTemplate("Enemy");
    t.AddComponent<Callee>();
    Transform* parent = &t.transform();
    for (int i = 0; i < 9; ++i) {
        GameObject& part = s.CreateTemplate("Part", parent);
        part.AddComponent<Idle>();
        parent = (i % 3 == 2) ? &t.transform() : &part.transform();
    }
    std::vector<GameObject*> copies;
    copies.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            copies.push_back(&engine.Instantiate(t, glm::vec3(static_cast<float>(i), 0, 0),
                                                 glm::quat(1, 0, 0, 0)));
        for (GameObject* g : copies) engine.Destroy(*g);
        copies.clear();
        engine.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SpawnDestroy1000Copies)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ss
