// The scene flow played from outside: each scenario runs the real game
// headless; launches in sequence share a settings file, as a player's do.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

namespace fs = std::filesystem;

// The parameter is the scenario's file name inside the shared scenarios folder.
class MenuScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuScenario, Holds) {
    const ScenarioOutcome o =
        RunScenario(std::string(STEELSTRIDE_TEST_DIR) + "/game/scenarios/" + GetParam());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    // The leading space matters: a summary with "10 failed" contains "0 failed" but not " 0
    // failed". The exit code alone would not show that a summary was printed.
    EXPECT_NE(o.output.find(" 0 failed"), std::string::npos) << o.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, MenuScenario,
    ::testing::Values("menus_first_launch_consent.scn", "menus_decline_asks_again.scn",
                      "menus_play_to_level_select.scn", "menus_unlocked_levels.scn",
                      "menus_select_level.scn", "menus_reset_clears_every_key.scn",
                      "menus_menu_from_paused_level.scn", "menus_persistent_loader.scn",
                      "settings_screen.scn", "menus_one_tap_on_play_first_launch.scn",
                      "menus_one_tap_on_play_returning.scn", "settings_key_pages.scn"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        return name.substr(0, name.find('.'));
    });

// A settings file of the test's own, removed afterwards.
class StoreFile {
  public:
    // Only the folder is made here. The settings file does not exist until a launch writes it, so
    // the first launch starts like a new installation.
    StoreFile() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("steelstride-menus-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~StoreFile() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path() const { return (dir_ / "settings.txt").string(); }

  private:
    fs::path dir_;
};

struct LaunchCase {
    const char* name;
    // The order counts, as each launch finds the settings the one before it left.
    std::vector<const char*> launches;  // fixture scenarios, one process each
};

class Launches : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(Launches, EachHolds) {
    // One store serves the whole list and is removed only after the last launch. Creating it
    // inside the loop would make every launch a first one.
    StoreFile store;
    for (const char* launch : GetParam().launches) {
        const ScenarioOutcome o = RunScenario(MenusFixture(launch), {"--store", store.path()});
        EXPECT_EQ(o.exitCode, 0) << launch << ":\n" << o.output;
    }
}

// In the declined case the refusal is not remembered, so the second launch shows the dialog again;
// the third accepts, and only then does the fourth skip it.
INSTANTIATE_TEST_SUITE_P(
    ConsentAnswer, Launches,
    ::testing::Values(
        LaunchCase{"AcceptedOnceNeverAskedAgain",
                   {"launch_accept.scn", "launch_dialog_skipped.scn", "launch_dialog_skipped.scn"}},
        LaunchCase{"DeclinedAskedAgain",
                   {"launch_decline.scn", "launch_dialog_shows.scn", "launch_accept.scn",
                    "launch_dialog_skipped.scn"}},
        LaunchCase{"ResetAsksAgain",
                   {"launch_accept.scn", "launch_reset.scn", "launch_dialog_shows.scn"}}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ss::test
