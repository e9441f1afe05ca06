#pragma once
// The menu scenes for tests: the shipped content (or another content folder),
// a memory-only settings store, a fixed frame time and repeatable background
// loads, as in headless runs. Also runs the real executable on a scenario.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"

namespace ss::test {

class MenuTest {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    // The shipped content unless `contentRoot` is given.
    explicit MenuTest(const std::filesystem::path& contentRoot = {});
    ~MenuTest();

    // Loads a scene by name at once; its wake and start steps run now.
    bool Load(const std::string& scene);
    void Frames(int count);
    // Whole frames covering `seconds`.
    void Advance(double seconds);
    // Frames until the active scene is `scene` (at most `maxFrames`).
    bool RunUntilScene(const std::string& scene, int maxFrames = 600);

    Engine& engine() { return engine_; }
    SettingsStore& store() { return store_; }
    const std::string& sceneName() { return engine_.activeScene().name(); }
    // The object at `path` in the active scene; fails the test if missing.
    GameObject& Object(const std::string& path);
    template <class T>
    T& Get(const std::string& path) {
        T* c = Object(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }

  private:
    SettingsStore store_{std::filesystem::path()};
    Engine engine_;
};

struct ScenarioOutcome {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// `steelstride --headless --scenario FILE` with further arguments.
ScenarioOutcome RunScenario(const std::string& file, const std::vector<std::string>& args = {});

// tests/fixtures/menus/<relative>
std::string MenusFixture(const std::string& relative);

}  // namespace ss::test
