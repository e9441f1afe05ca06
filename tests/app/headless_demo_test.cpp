// The demo that scripts/play.sh runs without a display: the autopilot plays
// from launch through the consent, the menus and two won levels.
#include <gtest/gtest.h>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

TEST(HeadlessDemo, TheAutopilotPlaysFromLaunchThroughTwoWonLevels) {
    TempDir dir;
    const RunResult r =
        RunBinary({"--autopilot", "--headless", "--levels", "2", "--store", dir.Path("s.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("autopilot: level 1 won"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("autopilot: level 2 won"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ss::test
