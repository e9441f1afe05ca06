#pragma once
// A hand-built level for the enemy tests: a level manager (a template, so it
// never runs its own level start) with four spawn points, an interface
// manager, the player's robot form and a flat navigation floor.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/engine.h"

namespace ss {
class GameObject;
class Transform;
}  // namespace ss

namespace ss::game {
class GameManager;
class UIManager;
}  // namespace ss::game

namespace ss::test {

class EnemyLevel {
  public:
    EnemyLevel();
    ~EnemyLevel();
    EnemyLevel(const EnemyLevel&) = delete;
    EnemyLevel& operator=(const EnemyLevel&) = delete;

    void Advance(double seconds);
    Scene& scene() { return engine.activeScene(); }
    // A "Player"-tagged form named `name` with five children (the aim slots).
    GameObject& MakeForm(const char* name, glm::vec3 at);
    // The spawn indices of the replacements the level manager has put in.
    std::vector<int> ReplacementIndices();

    Engine engine;
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    Transform* spawnPoints = nullptr;
    GameObject* player = nullptr;
    // What the level manager spawns as a replacement (carries SpawnLocation).
    GameObject* replacement = nullptr;
};

}  // namespace ss::test
