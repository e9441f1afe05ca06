// The ads played from outside: the real game headless, run as a phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/menus/menus_test_helpers.h"

namespace ss::test {
namespace {

struct AdScenario {
    const char* file;
    std::vector<std::string> args;
};

class AdsScenario : public ::testing::TestWithParam<AdScenario> {};

TEST_P(AdsScenario, Holds) {
    const ScenarioOutcome o = RunScenario(
        std::string(STEELSTRIDE_TEST_DIR) + "/game/scenarios/" + GetParam().file, GetParam().args);
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find(" 0 failed"), std::string::npos) << o.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, AdsScenario,
    ::testing::Values(
        AdScenario{"ads_launch_to_level_end.scn", {"--platform", "android"}},
        AdScenario{"ads_every_network_fails.scn", {"--platform", "android", "--ads", "fail"}},
        AdScenario{"ads_never_filled.scn", {"--platform", "android", "--ads", "nofill"}}),
    [](const ::testing::TestParamInfo<AdScenario>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace ss::test
