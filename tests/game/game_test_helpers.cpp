#include "tests/game/game_test_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/scene/scene_manager.h"
#include "game/level/game_manager.h"
#include "game/level/spawn_location.h"
#include "game/register_game_types.h"
#include "game/ui/ui_manager.h"
#include "kits/register_kit_types.h"

namespace ss::test {

namespace fs = std::filesystem;

ContentCopy::ContentCopy() {
    std::random_device rd;
    // The random number keeps test processes running side by side from sharing, and later
    // deleting, one folder.
    root_ = fs::temp_directory_path() / ("steelstride-game-" + std::to_string(rd()));
    fs::create_directories(root_);
    fs::copy(fs::path(STEELSTRIDE_SOURCE_DIR) / "content", root_, fs::copy_options::recursive);
    // Written after the copy: opening the stream replaces a build.json that came along, while
    // fs::copy without an overwrite option would fail on a file already there.
    std::ofstream(root_ / "build.json") << R"({"scenes": ["GamePlay", "MainMenu"]})";
}

ContentCopy::~ContentCopy() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ContentCopy::Edit(const std::string& scene,
                       const std::function<void(nlohmann::ordered_json&)>& edit) {
    const fs::path file = root_ / "scenes" / (scene + ".json");
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    // The last two arguments make bad JSON throw and let comments be skipped. Skipped comments are
    // gone from the file once it is written back.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.str(), nullptr, true, true);
    edit(json);
    std::ofstream(file) << json.dump(1);
}

void WithoutLevelSetups(ContentCopy& content) {
    content.Edit("GamePlay", [](nlohmann::ordered_json& scene) {
        for (auto& level : ObjectAt(scene, "/Levels")["children"]) {
            auto& components = level["components"];
            for (size_t i = components.size(); i-- > 0;)
                if (components[i].value("type", std::string()) == "LevelSetup") components.erase(i);
        }
    });
}

const ContentCopy& SceneWideEnemies() {
    struct Stripped {
        Stripped() { WithoutLevelSetups(copy); }
        ContentCopy copy;
    };
    static Stripped stripped;
    return stripped.copy;
}

nlohmann::ordered_json& ObjectAt(nlohmann::ordered_json& scene, const std::string& path) {
    std::vector<std::string> names;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');)
        if (!name.empty()) names.push_back(name);
    nlohmann::ordered_json* list = &scene["objects"];
    nlohmann::ordered_json* found = nullptr;
    // Goes down one name per round. Among siblings with the same name the last one wins, because
    // the search does not stop at a match.
    for (size_t i = 0; i < names.size(); ++i) {
        found = nullptr;
        if (list->is_array())
            for (auto& o : *list)
                if (o.value("name", std::string()) == names[i]) found = &o;
        if (!found) break;
        // Indexing adds a null "children" when there is none; the next round sees that it is no
        // array and ends with nothing found.
        if (i + 1 < names.size()) list = &(*found)["children"];
    }
    if (!found) {
        ADD_FAILURE() << "no object " << path << " in the scene file";
        static nlohmann::ordered_json none;
        return none;
    }
    return *found;
}

nlohmann::ordered_json& ComponentOf(nlohmann::ordered_json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c.value("type", std::string()) == type) return c;
    // A missing component is added with just its type, so the caller gets a place to write fields.
    object["components"].push_back({{"type", type}});
    return object["components"].back();
}

GameplayTest::GameplayTest(const ContentCopy* content) {
    RegisterKitTypes();
    game::RegisterGameTypes();
    engine_.SetStore(&store_);
    // Background loads build a fixed share per frame, as in headless runs, so
    // a reload takes the same frames every time.
    engine_.scenes().SetRepeatableLoads(500);
    if (content) {
        EXPECT_TRUE(engine_.scenes().SetContentRoot(content->root()));
    } else {
        EXPECT_TRUE(engine_.scenes().SetContentRoot(fs::path(STEELSTRIDE_SOURCE_DIR) / "content"));
    }
}

GameplayTest::~GameplayTest() = default;

bool GameplayTest::Load(int level) {
    // Stored before the load, because the scene start picks the level from this value.
    store_.SetInt("CurrentLevel", level);
    return engine_.scenes().LoadSceneNow("GamePlay");
}

bool GameplayTest::Play(int level) {
    if (!Load(level)) return false;
    CloseStory();
    return true;
}

void GameplayTest::CloseStory() {
    ui().ContinueStory();
    ui().ContinueStory();
}

void GameplayTest::Advance(double seconds) {
    // Whole frames; a hair over so a wait of exactly `seconds` has run.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    // Rounded to the nearest whole frame: 3.1 s at 60 frames a second gives 186.
    Frames(frames);
}

void GameplayTest::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame(kFrame);
}

game::GameManager& GameplayTest::gm() {
    EXPECT_NE(game::GameManager::instance, nullptr);
    return *game::GameManager::instance;
}

game::UIManager& GameplayTest::ui() {
    EXPECT_NE(game::UIManager::instance, nullptr);
    return *game::UIManager::instance;
}

GameObject& GameplayTest::Object(const std::string& path) {
    GameObject* g = engine_.activeScene().Find(path);
    EXPECT_NE(g, nullptr) << "no object " << path;
    // A reference cannot stand for "not found", so the test is ended by the exception after the
    // failure is recorded.
    if (!g) throw std::runtime_error("no object " + path);
    return *g;
}

bool GameplayTest::Active(const std::string& path) {
    return Object(path).activeInHierarchy();
}

int GameplayTest::EnemyCount() {
    int n = 0;
    engine_.activeScene().ForEachObject([&](GameObject& g) {
        // A spawned enemy is recognised by its SpawnLocation component, not by its name.
        if (g.GetComponent<game::SpawnLocation>()) ++n;
    });
    return n;
}

}  // namespace ss::test
