#pragma once
// Running the program (the real executable, or its main in this process) and
// the script classes the in-process scenario tests use.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_builder.h"
#include "engine/scene/async_load.h"
#include "engine/scene/engine.h"

namespace ss::test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// STEELSTRIDE_BINARY with `args`.
RunResult RunBinary(const std::vector<std::string>& args);
// What a shell line running the game with `args` sets before it: empty, or
// for a run that draws, the sanitiser build's options without its leak check.
std::string DrawingRunEnvironment(const std::vector<std::string>& args);
// ss::app::RunMain in this process, so test classes are available.
RunResult RunInProcess(const std::vector<std::string>& args);

std::string Fixture(const std::string& relative);  // tests/fixtures/<relative>
class TempDir;
// A copy of the content fixture tests/fixtures/<relative> in `dir`, with the
// game's own fonts beside it, for tests that look at text; its path.
std::string FixtureWithFonts(const TempDir& dir, const std::string& relative);

// A folder of files written by a test, removed afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Write(const std::string& relative, const std::string& text) const;
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  private:
    std::filesystem::path root_;
};

class AxCounter : public Behaviour {
  public:
    static void Reflect(TypeBuilder<AxCounter>& t);
    void Update() override;
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    float Half(float x) const { return x / 2; }
    void Say(const std::string& text);
    void Roll();
    void Pause() { time().timeScale = 0; }
    Routine LoadLater(const std::string& scene);

    int hits = 0;
    float speed = 1.0f;
    std::string label;
    Ref<AxCounter> next;
    Ref<GameObject> panel;
    glm::vec3 offset{0.0f};
    float axis = 0.0f;
    int fired = 0;
    int roll = -1;
    std::shared_ptr<AsyncLoad> load;
};

class AxKeeper : public Behaviour {
  public:
    void Awake() override { engine().KeepAcrossLoads(gameObject()); }
};

// A pressable thing that records the pointer events it got.
class AxWidget : public Behaviour {
  public:
    static void Reflect(TypeBuilder<AxWidget>& t);
    void OnPointerDown() { events += "down,"; }
    void OnPointerUp() { events += "up,"; }
    void OnPointerClick() { events += "click,"; }
    std::string events;
};

void RegisterAppFixtures();

}  // namespace ss::test
