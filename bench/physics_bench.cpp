// Physics step costs: our fixed step against raw Bullet on the same world,
// the scene-level step through the components, and heap allocations per
// step while projectiles are spawned and destroyed every frame.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_alloc_counter.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"

// Every heap allocation of this program, Bullet's and ours alike. (GCC
// cannot see that these two match, hence the pragma.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// It runs from program start and is not reset, so a benchmark reads it before and after its loop
// and takes the difference. Relaxed order is enough because only the total matters and no other
// data is published through it.
std::atomic<uint64_t> gNews{0};
}
void* operator new(std::size_t size) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form instead of the plain one, so both must give back memory
// that came from malloc above.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace ss {
namespace {

constexpr float kArena = 30.0f;  // half width of the walled floor

// A pseudo-random sequence that needs no engine.
struct Lcg {
    // The fixed seed gives every run, and every scene built from a fresh Lcg, the same layout, so
    // timings compare like with like.
    uint32_t s = 12345;
    float Next() {
        // Unsigned overflow wraps modulo 2^32, which the generator relies on.
        s = s * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, and dividing by 2^24 keeps the result in 0 up to
        // but not including 1. For example, s >> 8 equal to 8388608 gives 0.5, and Range(-25, 25)
        // then gives 0.
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Takes half extents: the floor, centred at y = -0.5 with half height 0.5, has its top at y = 0.
// No friction and full restitution match the settings of the bouncing bodies in Arena.
void AddStatic(PhysicsWorld& w, glm::vec3 at, glm::vec3 half, bool trigger) {
    BodyDesc d;
    d.type = BodyType::Static;
    d.position = at;
    d.friction = 0.0f;
    d.restitution = 1.0f;
    const BodyId b = w.CreateBody(d);
    ColliderDesc c;
    c.shape = ShapeDesc::Box(half);
    c.isTrigger = trigger;
    w.AddCollider(b, c);
}

// 300 bodies bouncing without losing speed in a walled arena (so none
// sleeps), 200 trigger volumes on the floor, and `agents` kinematic capsules
// walking circles, as navigation agents look to physics.
struct Arena {
    PhysicsWorld world;
    std::vector<BodyId> agents;
    // Counts MoveAgents calls, not world steps; the settling steps in the constructor leave it at
    // 0.
    int step = 0;

    // Floor and walls come first, then bodies, triggers and agents. Bodies and triggers draw from
    // one random sequence, so reordering them or adding a draw moves everything placed afterwards.
    explicit Arena(int agentCount) {
        Lcg rng;
        AddStatic(world, {0, -0.5f, 0}, {kArena, 0.5f, kArena}, false);
        for (int s = -1; s <= 1; s += 2) {
            AddStatic(world, {s * kArena, 2, 0}, {0.5f, 2, kArena}, false);
            AddStatic(world, {0, 2, s * kArena}, {kArena, 2, 0.5f}, false);
        }
        for (int i = 0; i < 300; ++i) {
            BodyDesc d;
            // A braced list is evaluated left to right, so x, y and z always take the same draws
            // from the sequence.
            d.position = {rng.Range(-25, 25), rng.Range(0.5f, 3.0f), rng.Range(-25, 25)};
            d.velocity = {rng.Range(-6, 6), 0, rng.Range(-6, 6)};
            d.friction = 0.0f;
            d.restitution = 1.0f;
            d.linearDamping = 0.0f;
            d.angularDamping = 0.0f;
            const BodyId b = world.CreateBody(d);
            ColliderDesc c;
            // Odd bodies are spheres and even ones boxes, 150 of each.
            c.shape = i % 2 ? ShapeDesc::Sphere(0.4f) : ShapeDesc::Box({0.4f, 0.4f, 0.4f});
            c.userId = 1000 + i;
            world.AddCollider(b, c);
        }
        for (int i = 0; i < 200; ++i) {
            AddStatic(world, {rng.Range(-25, 25), 1, rng.Range(-25, 25)}, {1, 1, 1}, true);
        }
        for (int i = 0; i < agentCount; ++i) {
            BodyDesc d;
            d.type = BodyType::Kinematic;
            d.position = AgentAt(i, 0);
            const BodyId b = world.CreateBody(d);
            ColliderDesc c;
            c.shape = ShapeDesc::Capsule(0.4f, 1.8f);
            world.AddCollider(b, c);
            // The index in this list must stay the i given to AgentAt, because MoveAgents uses it
            // to find each agent's circle.
            agents.push_back(b);
        }
        for (int i = 0; i < 50; ++i) world.Step();  // past the first contacts
    }
    // Position is a pure function of agent and step, so no error builds up over a long run. Radii
    // run from 5 to 24 and repeat every 20 agents, while the phase of i radians spreads out those
    // sharing a circle. Agent 3 at step 100 has angle 1 + 3 = 4 radians and radius 8.
    static glm::vec3 AgentAt(int i, int step) {
        const float a = 0.01f * static_cast<float>(step) + static_cast<float>(i);
        const float r = 5.0f + static_cast<float>(i % 20);
        return {r * std::cos(a), 0.9f, r * std::sin(a)};
    }
    void MoveAgents() {
        // Step 0 is where the constructor placed the agents, so counting up first makes the first
        // call a real move.
        ++step;
        for (size_t i = 0; i < agents.size(); ++i) {
            world.MoveKinematic(agents[i], AgentAt(static_cast<int>(i), step),
                                glm::quat(1, 0, 0, 0));
        }
    }
};

// The argument is the number of agents. Building the arena is outside the timed loop, but moving
// the agents is inside it, here and in the raw Bullet variant.
void BM_FixedStepOurs(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    size_t events = 0;
    for (auto _ : state) {
        arena.MoveAgents();
        arena.world.Step();
        // Summing the sizes also gives the loop a result that is used after it.
        events += arena.world.contactEvents().size() + arena.world.triggerEvents().size();
    }
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FixedStepOurs)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FixedStepRawBullet(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    // From here on world.Step() is not called again, so the wrapper is flushed before Bullet's
    // world is driven directly.
    arena.world.Flush();
    btDiscreteDynamicsWorld& raw = arena.world.bulletWorld();
    for (auto _ : state) {
        arena.MoveAgents();
        // With zero as the maximum of substeps, Bullet advances once by exactly the time given,
        // without its accumulator or interpolation, so each iteration is one full step.
        raw.stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
    }
}
BENCHMARK(BM_FixedStepRawBullet)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// Both kinds of step, alternating on one world, timed side by side: the
// ratio is our overhead over Bullet's own step.
void BM_StepOverheadRatio(benchmark::State& state) {
    Arena arena(100);
    btDiscreteDynamicsWorld& raw = arena.world.bulletWorld();
    using Clock = std::chrono::steady_clock;
    double ours = 0, bullet = 0;
    for (auto _ : state) {
        arena.MoveAgents();
        const auto t0 = Clock::now();
        arena.world.Step();
        const auto t1 = Clock::now();
        arena.MoveAgents();
        raw.stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bullet += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    // Each iteration holds one step of each kind, so both totals are divided by the same count,
    // and the benchmark's own time per iteration covers the pair.
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["bullet_us"] = bullet / n;
    state.counters["ratio"] = ours / bullet;
}
BENCHMARK(BM_StepOverheadRatio)->Unit(benchmark::kMicrosecond);

// Eight shots a frame, each living ten frames, against walls and triggers:
// heap allocations during the fixed step once the pools have grown.
void BM_ProjectileChurnAllocations(benchmark::State& state) {
    PhysicsWorld world;
    AddStatic(world, {0, -0.5f, 0}, {kArena, 0.5f, kArena}, false);
    AddStatic(world, {0, 1, 12}, {10, 2, 0.5f}, false);
    AddStatic(world, {0, 1, 6}, {10, 2, 1}, true);
    std::vector<BodyId> live;
    // The list peaks at 88 entries, 80 living plus 8 new, so it does not grow and add allocations
    // of its own while counting.
    live.reserve(128);
    auto frame = [&]() {
        for (int k = 0; k < 8; ++k) {
            BodyDesc d;
            d.position = {static_cast<float>(k) - 4.0f, 1.0f, 0.0f};
            d.useGravity = false;
            const BodyId b = world.CreateBody(d);
            ColliderDesc c;
            c.shape = ShapeDesc::Sphere(0.1f);
            world.AddCollider(b, c);
            world.AddImpulse(b, {0, 0, 80});
            live.push_back(b);
        }
        // Ten frames fill the list to 80. The eleventh makes it 88 and destroys the eight from the
        // first, so each shot goes through ten steps. New shots are appended, which keeps the
        // oldest at the front; they must be destroyed before their ids are erased.
        if (live.size() > 80) {
            for (int k = 0; k < 8; ++k) world.DestroyBody(live[k]);
            live.erase(live.begin(), live.begin() + 8);
        }
    };
    // The number of living shots is steady after ten frames; the rest of the 300 lets storage
    // reach its working size before counting starts.
    for (int i = 0; i < 300; ++i) {
        frame();
        world.Step();
    }
    BulletAllocCounter bulletAllocs;
    const uint64_t newsBefore = gNews.load();
    // The counted span includes creating and destroying the shots as well as the step.
    for (auto _ : state) {
        frame();
        world.Step();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bullet_allocs/step"] = static_cast<double>(bulletAllocs.allocations()) / n;
    state.counters["new/step"] = static_cast<double>(gNews.load() - newsBefore) / n;
}
BENCHMARK(BM_ProjectileChurnAllocations)->Unit(benchmark::kMicrosecond);

// The same arena made of scene objects: the service's transform sync and
// event delivery on top of the world's step.
void BM_SceneFixedStep(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.activeScene();
    Lcg rng;
    auto wall = [&](glm::vec3 at, glm::vec3 size, bool trigger) {
        GameObject& g = scene.CreateObject("Wall");
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        // SetSize takes full extents where AddStatic takes halves, hence the doubled numbers in
        // the calls below.
        box.SetSize(size);
        box.SetIsTrigger(trigger);
    };
    wall({0, -0.5f, 0}, {2 * kArena, 1, 2 * kArena}, false);
    for (int s = -1; s <= 1; s += 2) {
        wall({s * kArena, 2, 0}, {1, 4, 2 * kArena}, false);
        wall({0, 2, s * kArena}, {2 * kArena, 4, 1}, false);
    }
    // The draws come in the same order as in Arena, so bodies start at the same places with the
    // same velocities. Here all of them are spheres, and there are no kinematic agents.
    for (int i = 0; i < 300; ++i) {
        GameObject& g = scene.CreateObject("Body");
        g.transform().SetPosition({rng.Range(-25, 25), rng.Range(0.5f, 3.0f), rng.Range(-25, 25)});
        auto& rb = g.AddComponent<Rigidbody>();
        rb.SetDrag(0);
        rb.SetAngularDrag(0);
        rb.SetVelocity({rng.Range(-6, 6), 0, rng.Range(-6, 6)});
        g.AddComponent<SphereCollider>().SetRadius(0.4f);
    }
    for (int i = 0; i < 200; ++i)
        wall({rng.Range(-25, 25), 1, rng.Range(-25, 25)}, {2, 2, 2}, true);
    PhysicsService& physics = PhysicsService::Of(scene);
    // The same 50 settling steps as in Arena, run before the counter is read so that first
    // contacts stay out of the figure.
    for (int i = 0; i < 50; ++i) physics.FixedStep(PhysicsWorld::kFixedStep);
    const uint64_t newsBefore = gNews.load();
    for (auto _ : state) physics.FixedStep(PhysicsWorld::kFixedStep);
    state.counters["new/step"] =
        static_cast<double>(gNews.load() - newsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ss
