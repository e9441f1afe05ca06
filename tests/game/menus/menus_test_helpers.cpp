/*
 * Builds an engine around the menu scenes, steps it by a fixed frame time, and runs the real
 * executable as a separate process. The constructor registers the types and attaches the store
 * before a scene can be loaded, so a test fills the store first and then calls Load, which runs
 * the start steps. Frames, Advance and RunUntilScene all step by the same frame length.
 */
#include "tests/game/menus/menus_test_helpers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "engine/scene/scene_manager.h"
#include "game/register_game_types.h"
#include "kits/register_kit_types.h"

namespace ss::test {

namespace fs = std::filesystem;

MenuTest::MenuTest(const fs::path& contentRoot) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    // The engine gets a pointer, and store_ is declared before engine_, so the store is destroyed
    // after its user.
    engine_.SetStore(&store_);
    engine_.scenes().SetRepeatableLoads(500);
    const fs::path root =
        contentRoot.empty() ? fs::path(STEELSTRIDE_SOURCE_DIR) / "content" : contentRoot;
    EXPECT_TRUE(engine_.scenes().SetContentRoot(root)) << root;
}

MenuTest::~MenuTest() = default;

bool MenuTest::Load(const std::string& scene) {
    return engine_.scenes().LoadSceneNow(scene);
}

void MenuTest::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame(kFrame);
}

void MenuTest::Advance(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.1 s gives 6 frames even if the division lands
    // just below 6.
    Frames(static_cast<int>(seconds / kFrame + 0.5));
}

bool MenuTest::RunUntilScene(const std::string& scene, int maxFrames) {
    for (int i = 0; i < maxFrames && sceneName() != scene; ++i) engine_.Frame(kFrame);
    return sceneName() == scene;
}

GameObject& MenuTest::Object(const std::string& path) {
    GameObject* g = engine_.activeScene().Find(path);
    EXPECT_NE(g, nullptr) << "no object " << path;
    // A reference cannot be null, so the test ends here after the failure is recorded.
    if (!g) throw std::runtime_error("no object " + path);
    return *g;
}

ScenarioOutcome RunScenario(const std::string& file, const std::vector<std::string>& args) {
    std::string command =
        std::string("'") + STEELSTRIDE_BINARY + "' --headless --scenario '" + file + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    ScenarioOutcome o;
    FILE* pipe = popen(command.c_str(), "r");
    // The exit code is still -1, so a launch that never happened cannot pass as a success.
    if (!pipe) return o;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) o.output.append(buf.data(), n);
    const int status = pclose(pipe);
    // A process ended by a signal has no exit code of its own and reports -1.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

std::string MenusFixture(const std::string& relative) {
    return std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/menus/" + relative;
}

}  // namespace ss::test
