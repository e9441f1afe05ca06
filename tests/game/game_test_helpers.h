#pragma once
// The gameplay scene for tests: the shipped content (or a copy of it with
// changes), a memory-only settings store, a fixed frame time.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"

namespace ss::game {
class GameManager;
class UIManager;
}  // namespace ss::game

namespace ss::test {

constexpr double kFrame = 1.0 / 60.0;

// A copy of the shipped content folder in a temporary folder, with its own
// build list ("GamePlay", "MainMenu"); the scene files can be edited as JSON
// before loading. Removed afterwards.
class ContentCopy {
  public:
    ContentCopy();
    ~ContentCopy();
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    // Reads scenes/<scene>.json (comments allowed), lets `edit` change it,
    // writes it back.
    void Edit(const std::string& scene, const std::function<void(nlohmann::ordered_json&)>& edit);
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

// Takes each level's own setup (enemy mix, wave size, spawn points, traffic)
// out of a copy: every level then fields the level manager's scene-wide
// values, which tests of the manager's own rules count on.
void WithoutLevelSetups(ContentCopy& content);
// One such copy of the shipped content, made on first use.
const ContentCopy& SceneWideEnemies();

// Finds the object description at `path` ("/Canvas/StoryPanel") in a scene
// file's objects; fails the test if there is none.
nlohmann::ordered_json& ObjectAt(nlohmann::ordered_json& scene, const std::string& path);
// The first component of `type` on an object description.
nlohmann::ordered_json& ComponentOf(nlohmann::ordered_json& object, const std::string& type);

class GameplayTest {
  public:
    // Uses the shipped content unless `content` is given.
    explicit GameplayTest(const ContentCopy* content = nullptr);
    ~GameplayTest();

    // Stores "CurrentLevel" and loads "GamePlay" (wake and start run now).
    bool Load(int level);
    // Loads the level and closes its opening story as a player does (a tap
    // shows it all, a second closes it): the level then runs.
    bool Play(int level);
    void CloseStory();
    void Advance(double seconds);
    void Frames(int count);

    Engine& engine() { return engine_; }
    SettingsStore& store() { return store_; }
    game::GameManager& gm();
    game::UIManager& ui();
    GameObject& Object(const std::string& path);
    bool Active(const std::string& path);
    // Spawned copies of the enemy templates now in the scene.
    int EnemyCount();

  private:
    SettingsStore store_{std::filesystem::path()};
    Engine engine_;
};

}  // namespace ss::test
