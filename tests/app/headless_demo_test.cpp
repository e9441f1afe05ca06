// The demo that scripts/play.sh runs without a display must keep playing
// through: launch, consent, menus, a won level and the next one.
#include <gtest/gtest.h>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

TEST(HeadlessDemo, PlaysFromLaunchToTheSecondLevel) {
    const RunResult r = RunBinary(
        {"--headless", "--scenario", STEELSTRIDE_SOURCE_DIR "/content/demo/headless_demo.scn"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("0 failed"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("store UnlockedLevels = 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GameManager.levelNo = 1"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ss::test
