// GameManager: the first wave, replacements, and the load-time rules that
// keep the first wave's search finite.
#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/level/spawn_location.h"

namespace ss::game {

std::string GameManager::CheckContent(const GameManager& m) {
    // The first wave draws from spawn points 0 .. count-2 and cannot reuse 0
    // (the unfilled slots hold 0), so it needs count-2 >= the wave's size.
    if (const Transform* points = m.spawnPoints.get()) {
        const int count = points->childCount();
        if (m.alwaysActiveEnemies > 0 && count < m.alwaysActiveEnemies + 2)
            return "spawnPoints " + points->gameObject().Path() + " has " + std::to_string(count) +
                   " spawn points; a first wave of alwaysActiveEnemies = " +
                   std::to_string(m.alwaysActiveEnemies) + " needs at least " +
                   std::to_string(m.alwaysActiveEnemies + 2);
    }
    if (m.alwaysActiveEnemies < 0) return "alwaysActiveEnemies is negative";
    if (m.enemyCounter < 0 || m.enemyCounter > static_cast<int>(m.enemies.size()))
        return "enemyCounter = " + std::to_string(m.enemyCounter) + " but enemies has " +
               std::to_string(m.enemies.size()) + " templates";
    for (size_t i = 0; i < m.enemies.size(); ++i)
        if (const Transform* e = m.enemies[i].get();
            e && !e->gameObject().GetComponent<SpawnLocation>())
            return "enemies element " + std::to_string(i) + " (" + e->gameObject().Path() +
                   ") has no SpawnLocation";
    if (const Transform* points = m.playerPosition.get(); points && points->childCount() == 0)
        return "playerPosition " + points->gameObject().Path() + " has no start points";
    if (const Transform* levels = m.Levels.get()) {
        for (int i = 0; i < levels->childCount(); ++i)
            if (!levels->GetChild(i)->gameObject().GetComponent<LevelStats>())
                return "level " + std::to_string(i) + " (" +
                       levels->GetChild(i)->gameObject().Path() + ") has no LevelStats";
    }
    return {};
}

void GameManager::SpawnEnemy() {
    if (spawnOnce)
        spawnOnce = false;
    else
        alwaysActiveEnemies = 1;

    Transform* points = spawnPoints.get();
    if (!points) return;
    // The last spawn point is never drawn.
    const int drawable = points->childCount() - 1;
    for (int i = 0; i < alwaysActiveEnemies;) {
        // The draw below repeats until it finds a free point; make sure one
        // exists, so that content short of spawn points cannot hang the game.
        bool anyFree = false;
        for (int k = 0; k < drawable && !anyFree; ++k) anyFree = CheckSpawnRand(k);
        if (!anyFree) {
            log::Error("GameManager.SpawnEnemy: no free spawn point for enemy " +
                       std::to_string(i + 1) + " of " + std::to_string(alwaysActiveEnemies) +
                       " under " + points->gameObject().Path());
            return;
        }
        const int index = random().Range(0, drawable);
        if (!CheckSpawnRand(index)) continue;
        if (i < static_cast<int>(randomPoints.size())) randomPoints[i] = index;

        if (randomEnemy >= 0 && randomEnemy < static_cast<int>(enemies.size()) &&
            enemies[randomEnemy]) {
            GameObject& copy = SpawnAt(*enemies[randomEnemy], *points->GetChild(index));
            if (i < static_cast<int>(spawnedEnemy.size())) spawnedEnemy[i] = &copy.transform();
            if (SpawnLocation* at = copy.GetComponent<SpawnLocation>()) at->SetIndex(index);
        }
        randomEnemy = random().Range(0, enemyCounter);
        ++i;
    }
}

bool GameManager::CheckSpawnRand(int randspawn) const {
    for (int taken : randomPoints)
        if (taken == randspawn) return false;
    return true;
}

void GameManager::SpawnEnemyOnce(int spawnValue) {
    if (!spOnce) {
        if (spawnValue != 0) spawnCounter = spawnValue;
        randomEnemy = random().Range(0, enemyCounter);
        Transform* points = spawnPoints.get();
        Transform* point = points ? points->GetChild(spawnCounter) : nullptr;
        const bool haveTemplate = randomEnemy >= 0 &&
                                  randomEnemy < static_cast<int>(enemies.size()) &&
                                  enemies[randomEnemy];
        // A spawn point past the last one spawns nothing.
        if (num < alwaysActiveEnemies && point && haveTemplate) {
            GameObject& copy = SpawnAt(*enemies[randomEnemy], *point);
            // Recorded by template index; an index with no slot is not kept.
            if (randomEnemy < static_cast<int>(spawnedEnemy.size()))
                spawnedEnemy[randomEnemy] = &copy.transform();
            if (SpawnLocation* at = copy.GetComponent<SpawnLocation>()) at->SetIndex(spawnCounter);
            ++spawnCounter;
        }
    }
    spOnce = true;
}

GameObject& GameManager::SpawnAt(const Transform& templ, const Transform& point) {
    return engine().Instantiate(templ.gameObject(), point.position(), point.rotation());
}

}  // namespace ss::game
