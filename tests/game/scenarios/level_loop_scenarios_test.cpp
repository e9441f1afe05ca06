// The level loop played from outside: each scenario runs the real game
// headless and fails on its first unmet expectation's line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace ss::test {
namespace {

struct Outcome {
    // Stays at -1 unless the program ends by itself, so a run that could not start or was killed
    // fails the check for 0.
    int exitCode = -1;
    std::string output;
};

Outcome RunScenario(const std::string& file) {
    // Appended piece by piece: with some build paths GCC 12 warns falsely of
    // a copy past a temporary string in one long sum.
    std::string command = "'";
    command += STEELSTRIDE_BINARY;
    command += "' --headless --scenario '";
    command += STEELSTRIDE_TEST_DIR;
    command += "/game/scenarios/" + file + "' 2>&1";
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) o.output.append(buf.data(), n);
    const int status = pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

class LevelLoop : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelLoop, ScenarioHolds) {
    const Outcome o = RunScenario(GetParam());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("0 failed"), std::string::npos) << o.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, LevelLoop,
    ::testing::Values("story_starts_level_zero.scn", "story_holds_level_three.scn",
                      "countdown_loses_the_level.scn", "reaching_the_target_wins.scn",
                      "pause_freezes_and_mutes.scn", "powers_by_level_index.scn",
                      "last_level_and_death.scn", "robot_shooters_on_the_mesh.scn",
                      "forms_robot_car_beast.scn", "beasts_in_their_districts.scn",
                      "city_traffic_and_civilians.scn", "kick_and_car_engine_heard.scn",
                      "soldier_prompt_walked_into.scn", "car_drives_away_from_a_wall.scn",
                      "car_drives_on_keys_held_through_the_switch.scn"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace ss::test
