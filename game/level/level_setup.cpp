#include "game/level/level_setup.h"

#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/scene.h"
#include "game/combat/civilians_ai.h"
#include "game/level/game_manager.h"
#include "kits/traffic/traffic_spawner.h"

namespace ss::game {

void LevelSetup::Reflect(ss::TypeBuilder<LevelSetup>& t) {
    t.Field("enemyKinds", &LevelSetup::enemyKinds)
        .Required()
        .Field("alwaysActiveEnemies", &LevelSetup::alwaysActiveEnemies)
        .Required()
        .Field("spawnPoints", &LevelSetup::spawnPoints)
        .Field("trafficCars", &LevelSetup::trafficCars)
        .Field("civilians", &LevelSetup::civilians)
        .Within(0, 1000)
        .Op("ThinCivilians", &LevelSetup::ThinCivilians)
        .ContentCheck(&LevelSetup::CheckContent);
}

std::string LevelSetup::CheckContent(const LevelSetup& s) {
    if (s.enemyKinds.empty()) return "enemyKinds is empty";
    for (size_t i = 0; i < s.enemyKinds.size(); ++i)
        if (s.enemyKinds[i] < 0) return "enemyKinds element " + std::to_string(i) + " is negative";
    if (s.alwaysActiveEnemies < 1) return "alwaysActiveEnemies must be at least 1";
    if (s.trafficCars < 0) return "trafficCars is negative";
    // The first wave draws among points 1 .. count-2 without repeats.
    if (const Transform* points = s.spawnPoints.get())
        if (points->childCount() < s.alwaysActiveEnemies + 2)
            return "spawnPoints " + points->gameObject().Path() + " has " +
                   std::to_string(points->childCount()) +
                   " spawn points; alwaysActiveEnemies = " + std::to_string(s.alwaysActiveEnemies) +
                   " needs at least " + std::to_string(s.alwaysActiveEnemies + 2);
    return {};
}

void LevelSetup::OnEnable() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (allEnemies_.empty()) allEnemies_ = gm->enemies;
    // A kind the level manager has no template for (content out of step
    // with the manager's list) is left out rather than drawn as nothing.
    gm->enemies.clear();
    for (int kind : enemyKinds) {
        if (kind < static_cast<int>(allEnemies_.size())) {
            gm->enemies.push_back(allEnemies_[static_cast<size_t>(kind)]);
        } else {
            log::Error(gameObject().Path() + ": LevelSetup: enemy kind " + std::to_string(kind) +
                       " has no template (the level manager has " +
                       std::to_string(allEnemies_.size()) + ")");
        }
    }
    if (gm->enemies.empty()) gm->enemies = allEnemies_;
    gm->enemyCounter = static_cast<int>(gm->enemies.size());
    gm->alwaysActiveEnemies = alwaysActiveEnemies;
    if (spawnPoints) gm->spawnPoints = spawnPoints;
    gm->randomPoints.assign(static_cast<size_t>(alwaysActiveEnemies), 0);
    gm->spawnedEnemy.assign(static_cast<size_t>(alwaysActiveEnemies), Ref<Transform>());
    if (TrafficSpawner* traffic = gm->g.get()) traffic->SetPopulation(trafficCars);
    if (civilians >= 0) Invoke("ThinCivilians", 0.0f);
}

void LevelSetup::ThinCivilians() {
    std::vector<ss::GameObject*> spare;
    int walking = 0;
    scene().ForEachObject([&](ss::GameObject& g) {
        if (!g.GetComponent<CiviliansAI>() || !g.activeSelf()) return;
        if (walking++ >= civilians) spare.push_back(&g);
    });
    for (ss::GameObject* g : spare) g->SetActive(false);
}

}  // namespace ss::game
