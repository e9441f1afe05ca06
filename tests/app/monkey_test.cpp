// The monkey through the real binary, and the world hash that seeded
// headless runs end with: the same build and seed give the same hash.
#include <gtest/gtest.h>

#include <regex>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

std::string HashOf(const RunResult& r) {
    std::smatch m;
    static const std::regex line("world hash: ([0-9a-f]{16})");
    const std::string all = r.out + r.err;
    return std::regex_search(all, m, line) ? m[1].str() : std::string();
}

TEST(Monkey, ASeededRunGoesThroughMenusAndALevelWithNoErrorLine) {
    // Two minutes: the menu's settings screen, with its many harmless
    // buttons, holds the hands a while before they find BACK. Seed 2: seed
    // 1's hands, since level select gained its swipe strip, cross the main
    // menu in under a second and never come back to it.
    const RunResult r = RunBinary({"--monkey", "120", "--seed", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
    EXPECT_NE(r.out.find("0 error line(s)"), std::string::npos) << r.out.substr(0, 4000);
    EXPECT_EQ(r.err, "");
    // It got past the first screens by tapping, and played in a level with
    // its clock running, not only paused.
    for (const char* scene : {"MainMenu", "LevelSelection", "GamePlay"}) {
        std::smatch m;
        const std::regex time(std::string(scene) + " [0-9]+ s \\(([0-9]+) s running\\)");
        ASSERT_TRUE(std::regex_search(r.out, m, time)) << scene << "\n" << r.out;
        EXPECT_GT(std::stoi(m[1].str()), 0) << scene;
    }
    EXPECT_NE(HashOf(r), "");
}

TEST(Determinism, TheSameBuildAndSeedEndInTheSameWorld) {
    const std::string scenario =
        STEELSTRIDE_SOURCE_DIR "/tests/game/scenarios/forms_robot_car_beast.scn";
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a monkey", {"--monkey", "60", "--seed", "7"}},
        {"a scenario", {"--headless", "--scenario", scenario}},
        {"the autopilot", {"--autopilot", "--headless", "--level", "1", "--seed", "1"}},
        {"a plain headless run", {"--headless", "--frames", "900", "--seed", "3"}},
    };
    // Each run from a fresh store of its own: stored progress is part of
    // where a run starts.
    TempDir dir;
    int runs = 0;
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--store", dir.Path("store" + std::to_string(++runs) + ".txt")});
        return HashOf(RunBinary(args));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = run(c.args);
        ASSERT_NE(first, "");
        EXPECT_EQ(run(c.args), first);
    }
    // The hash sees the difference another seed's input makes.
    EXPECT_NE(run({"--monkey", "60", "--seed", "8"}), run({"--monkey", "60", "--seed", "7"}));
}

}  // namespace
}  // namespace ss::test
