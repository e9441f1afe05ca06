// The robot form played from outside, through the real executable.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

class RobotScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(RobotScenario, Holds) {
    const ScenarioOutcome o =
        RunScenario(std::string(STEELSTRIDE_TEST_DIR) + "/game/scenarios/" + GetParam());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find(" 0 failed"), std::string::npos) << o.output;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RobotScenario,
                         ::testing::Values("robot_walks_and_fires.scn", "robot_stomp_button.scn",
                                           "robot_move_then_beast_power.scn"));

}  // namespace
}  // namespace ss::test
