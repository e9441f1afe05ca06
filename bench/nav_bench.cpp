// Navigation costs on a district the size of a level: baking the mesh,
// loading the baked file, and one crowd step of 100 walking agents through
// NavCrowd next to raw DetourCrowd doing the same work, with the heap
// allocations each step makes (Detour's and Recast's allocator hooks plus
// every C++ allocation in the program).
#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <RecastAlloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>

#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_file.h"

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<bool> g_counting{false};

void CountOne() {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
}

void* DetourAlloc(size_t size, dtAllocHint) {
    CountOne();
    return std::malloc(size);
}
void* RecastAlloc(size_t size, rcAllocHint) {
    CountOne();
    return std::malloc(size);
}

// Installed before anything allocates through Detour or Recast.
const bool g_hooks = [] {
    dtAllocSetCustom(DetourAlloc, std::free);
    rcAllocSetCustom(RecastAlloc, std::free);
    return true;
}();

}  // namespace

void* operator new(size_t size) {
    CountOne();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC takes free() in a replaced operator delete, once inlined where new
// was called, for a mismatched pair; here it is the matching one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kBlocks = 10;      // 10 x 10 buildings
constexpr float kPitch = 30.0f;  // building 20 m + road 10 m
constexpr float kBuilding = 20.0f;
constexpr int kAgents = 100;
constexpr float kDt = 1.0f / 60.0f;
const float kAgentHalfExtents[3] = {5.0f, 10.0f, 5.0f};

// 310 m square of ground, 100 box buildings with 10 m roads between them
// and round the edge; road centre lines at multiples of 30 m.
ss::NavGeometry District() {
    ss::NavGeometry g;
    const float side = kBlocks * kPitch;
    g.AddQuad({side / 2, 0, side / 2}, side + 10.0f, side + 10.0f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> height(15.0f, 60.0f);
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            const float h = height(rng);
            g.AddBox({kPitch * i + kPitch / 2, h / 2, kPitch * j + kPitch / 2},
                     {kBuilding / 2, h / 2, kBuilding / 2});
        }
    }
    return g;
}

glm::vec3 RandomRoadPoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> line(0, kBlocks);
    std::uniform_real_distribution<float> along(0.0f, kBlocks * kPitch);
    std::uniform_real_distribution<float> across(-2.0f, 2.0f);
    const float a = line(rng) * kPitch + across(rng);
    const float b = along(rng);
    return rng() % 2 ? glm::vec3(a, 0, b) : glm::vec3(b, 0, a);
}

ss::NavMesh& DistrictMesh() {
    static std::unique_ptr<ss::NavMesh> mesh = [] {
        ss::NavMeshResult r = ss::NavMeshBuilder(ss::NavBakeSettings{}).Bake(District());
        if (!r.ok()) {
            std::fprintf(stderr, "district bake failed: %s\n", r.error.c_str());
            std::abort();
        }
        return std::move(r.mesh);
    }();
    return *mesh;
}

void BM_BakeDistrict(benchmark::State& state) {
    const ss::NavGeometry geometry = District();
    ss::NavBakeSettings settings;
    settings.threads = static_cast<int>(state.range(0));
    int tiles = 0, polys = 0;
    for (auto _ : state) {
        ss::NavMeshResult r = ss::NavMeshBuilder(settings).Bake(geometry);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        tiles = r.mesh->tileCount();
        polys = r.mesh->polyCount();
    }
    state.counters["tiles"] = tiles;
    state.counters["polys"] = polys;
}
BENCHMARK(BM_BakeDistrict)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LoadDistrict(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "steelstride_bench_district.navmesh").string();
    if (std::string error = ss::NavMeshFile::Save(DistrictMesh(), path); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        ss::NavMeshResult r = ss::NavMeshFile::Load(path);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.mesh.get());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadDistrict)->Unit(benchmark::kMillisecond);

// The agents' starts and the stream of new destinations, the same for both.
struct Walk {
    std::vector<glm::vec3> starts;
    std::vector<glm::vec3> goals;
    static Walk Make() {
        Walk w;
        std::mt19937 rng(11);
        for (int i = 0; i < kAgents; ++i) w.starts.push_back(RandomRoadPoint(rng));
        for (int i = 0; i < 4096; ++i) w.goals.push_back(RandomRoadPoint(rng));
        return w;
    }
};

// Each step hands one agent a new destination, so the crowd always walks
// and always has a path being planned.
template <typename SetGoal, typename Step>
void RunSteps(benchmark::State& state, const Walk& walk, SetGoal setGoal, Step step) {
    size_t next = 0;
    auto oneStep = [&] {
        setGoal(static_cast<int>(next % kAgents), walk.goals[next % walk.goals.size()]);
        ++next;
        step();
    };
    for (int i = 0; i < kAgents; ++i) setGoal(i, walk.goals[next++]);
    for (int i = 0; i < 300; ++i) oneStep();  // paths planned, buffers grown
    const long long before = g_allocations.load();
    g_counting = true;
    for (auto _ : state) oneStep();
    g_counting = false;
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}

void BM_CrowdStepNavCrowd(benchmark::State& state) {
    static const Walk walk = Walk::Make();
    ss::NavCrowd crowd(DistrictMesh());
    std::vector<ss::NavAgentId> ids;
    for (const glm::vec3& at : walk.starts) {
        ss::NavAgentParams p;
        p.position = at;
        ids.push_back(crowd.AddAgent(p));
    }
    RunSteps(
        state, walk, [&](int i, glm::vec3 goal) { crowd.SetDestination(ids[i], goal); },
        [&] { crowd.Update(kDt); });
}
BENCHMARK(BM_CrowdStepNavCrowd)->Unit(benchmark::kMicrosecond);

// The same crowd set up and driven on Detour directly, with the agent and
// avoidance parameters NavCrowd uses.
void BM_CrowdStepRawDetour(benchmark::State& state) {
    static const Walk walk = Walk::Make();
    dtNavMesh* nav = &DistrictMesh().detour();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(256, 2.0f, nav);
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(nav, 256);
    dtQueryFilter filter;
    const float placement[3] = {1.0f, 2.0f, 1.0f};
    std::vector<int> ids;
    for (const glm::vec3& at : walk.starts) {
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&at.x, placement, &filter, &ref, nearest);
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2.0f;
        p.maxSpeed = 3.5f;
        p.maxAcceleration = 8.0f;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE;
        p.separationWeight = 2.0f;
        ids.push_back(crowd->addAgent(nearest, &p));
    }
    RunSteps(
        state, walk,
        [&](int i, glm::vec3 goal) {
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(&goal.x, kAgentHalfExtents, &filter, &ref, nearest);
            if (ref) crowd->requestMoveTarget(ids[i], ref, nearest);
        },
        [&] { crowd->update(kDt, nullptr); });
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_CrowdStepRawDetour)->Unit(benchmark::kMicrosecond);

}  // namespace
