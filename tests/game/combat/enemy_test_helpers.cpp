#include "tests/game/combat/enemy_test_helpers.h"

#include <gtest/gtest.h>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/register_game_types.h"
#include "game/ui/ui_manager.h"
#include "kits/register_kit_types.h"

namespace ss::test {

namespace {

constexpr double kStep = 1.0 / 60.0;

// A flat 200 x 200 m floor at height 0, baked coarsely: the enemy tests
// measure tens of metres.
std::unique_ptr<NavMesh> Floor() {
    NavGeometry g;
    g.AddQuad({0, 0, 0}, 200.0f, 200.0f);
    NavBakeSettings s;
    s.cellSize = 0.5f;
    s.cellHeight = 0.2f;
    s.tileSize = 64;
    s.agentRadius = 0.5f;
    s.threads = 2;
    NavMeshResult r = NavMeshBuilder(s).Bake(g);
    EXPECT_TRUE(r.ok()) << r.error;
    return std::move(r.mesh);
}

}  // namespace

EnemyLevel::EnemyLevel() {
    RegisterKitTypes();
    game::RegisterGameTypes();
    scene().Service<NavWorld>().SetMesh(Floor());

    GameObject& points = scene().CreateObject("SpawnPoints");
    spawnPoints = &points.transform();
    const glm::vec3 at[] = {{0, 0, 0}, {60, 0, 0}, {0, 0, 60}, {-60, 0, 0}};
    for (const glm::vec3& p : at)
        scene().CreateObject("Point", spawnPoints).transform().SetPosition(p);

    GameObject& replace = scene().CreateTemplate("Replacement");
    replace.AddComponent<game::SpawnLocation>();
    replacement = &replace;

    GameObject& manager = scene().CreateTemplate("GameManager");
    gm = &manager.AddComponent<game::GameManager>();
    gm->spawnPoints = spawnPoints;
    gm->enemies.emplace_back(&replace.transform());
    gm->enemyCounter = 1;
    gm->alwaysActiveEnemies = 10;
    // A template does not run its own start, so the shared instance is set by hand.
    game::GameManager::instance = gm;

    player = &MakeForm("Robot", {0, 0, 80});
    gm->robotPlayer = player;
    gm->activePlayer = player;

    ui = &scene().CreateObject("UIManager").AddComponent<game::UIManager>();
    engine.RunPendingStarts();
}

EnemyLevel::~EnemyLevel() {
    // Clears the pointer only while it is still ours, so a manager that replaced this one stays in
    // place.
    if (game::GameManager::instance == gm) game::GameManager::instance = nullptr;
}

GameObject& EnemyLevel::MakeForm(const char* name, glm::vec3 at) {
    GameObject& form = scene().CreateObject(name);
    form.SetTag("Player");
    form.transform().SetPosition(at);
    // World positions, one unit apart upwards: a form at (0, 0, 80) gets slots at heights 0 to 4.
    for (int i = 0; i < 5; ++i)
        scene()
            .CreateObject("Slot" + std::to_string(i), &form.transform())
            .transform()
            .SetPosition(at + glm::vec3(0, static_cast<float>(i), 0));
    return form;
}

std::vector<int> EnemyLevel::ReplacementIndices() {
    std::vector<int> out;
    scene().ForEachObject([&](GameObject& g) {
        if (g.name() != "Replacement" || !g.activeInHierarchy()) return;
        out.push_back(g.GetComponent<game::SpawnLocation>()->GetIndex());
    });
    return out;
}

void EnemyLevel::Advance(double seconds) {
    // Rounds to the nearest frame, since a quotient just under 306 for 5.1 s would otherwise lose
    // one.
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
}

}  // namespace ss::test
