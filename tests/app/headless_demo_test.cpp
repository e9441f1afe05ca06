// The demo that scripts/play.sh runs without a display must keep playing
// through: launch, consent, menus, a won level and the next one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace ss::test {
namespace {

TEST(HeadlessDemo, PlaysFromLaunchToTheSecondLevel) {
    const std::string command = std::string("'") + STEELSTRIDE_BINARY +
                                "' --headless --scenario '" + STEELSTRIDE_SOURCE_DIR +
                                "/content/demo/headless_demo.scn' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) output.append(buf.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("0 failed"), std::string::npos) << output;
    EXPECT_NE(output.find("store UnlockedLevels = 1"), std::string::npos) << output;
    EXPECT_NE(output.find("GameManager.levelNo = 1"), std::string::npos) << output;
}

}  // namespace
}  // namespace ss::test
