// The stuck car's search for a free place, on the first level's city (its
// district, road, parked traffic and pedestrians): once per hop, so what it
// costs is one frame's hitch. Two places: nose-first against a block of
// flats (a few headings tried), and set down inside one (no room near: the
// rings out to 12 m, the worst case).
#include <benchmark/benchmark.h>

#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_service.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "game/level/game_manager.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"
#include "kits/vehicle/vehicle_recovery.h"

namespace ss {
namespace {

void Search(benchmark::State& state, glm::vec3 at, float yawDegrees) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    SettingsStore store{std::filesystem::path()};
    Engine engine;
    engine.SetStore(&store);
    engine.scenes().SetContentRoot(std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content");
    store.SetInt("CurrentLevel", 0);
    if (!engine.scenes().LoadSceneNow("GamePlay")) {
        state.SkipWithError("load failed");
        return;
    }
    game::GameManager& gm = *game::GameManager::instance;
    gm.StartLevel();
    gm.Transformation(2);
    for (int i = 0; i < 60 * 4; ++i) engine.Frame(1.0 / 60.0);
    GameObject* car = gm.carPlayer.get();
    Rigidbody* body = car ? car->GetComponent<Rigidbody>() : nullptr;
    if (!body) {
        state.SkipWithError("no car");
        return;
    }
    PhysicsWorld& world = PhysicsService::Of(engine.activeScene()).world();
    const glm::quat turn = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    const VehicleFootprint footprint;
    bool found = false;
    for (auto _ : state) {
        RecoveryPose pose;
        found = FindRecoveryPose(world, body->bodyId(), footprint, at, turn, 1.0f, pose);
        benchmark::DoNotOptimize(pose);
    }
    state.counters["found"] = found ? 1 : 0;
}

// The garden district's flats at (-135, -101), 12 x 17.9 m: their street face
// is at x = -129.
void BM_StuckCarAgainstAWall(benchmark::State& state) {
    Search(state, {-126.8f, 0.0f, -101.0f}, -90.0f);
}
BENCHMARK(BM_StuckCarAgainstAWall)->Unit(benchmark::kMicrosecond);

void BM_StuckCarInsideABuilding(benchmark::State& state) {
    Search(state, {-137.0f, 0.0f, -101.0f}, -90.0f);
}
BENCHMARK(BM_StuckCarInsideABuilding)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ss
