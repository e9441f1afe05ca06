// The soldier and the zombie played from outside, through the real executable.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

class EnemyScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(EnemyScenario, Holds) {
    const ScenarioOutcome o =
        RunScenario(std::string(STEELSTRIDE_TEST_DIR) + "/game/scenarios/" + GetParam());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find(" 0 failed"), std::string::npos) << o.output;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EnemyScenario,
                         ::testing::Values("soldier_walks_and_shoots.scn",
                                           "zombie_bites_and_falls.scn"));

}  // namespace
}  // namespace ss::test
