// The autopilot's session in this process, on a copy of the content whose
// second level is changed: a run of two levels says how each one ended and
// exits 0 only when both were won; each level has its own frame budget, so
// one that never ends is "unfinished" without taking the rest of the run's
// time.
#include "app/autopilot/autopilot_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/application.h"
#include "app/options.h"
#include "game/autopilot/skill_profile.h"
#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content in `dir` with level 2's countdown and
// points target replaced by `stats`; its folder.
std::string ContentWithLevelTwo(const TempDir& dir, const std::string& stats) {
    const fs::path root = dir.Path("content");
    fs::copy(fs::path(STEELSTRIDE_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    const fs::path scene = root / "scenes" / "GamePlay.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string json = text.str();
    const std::string shipped = R"({"type": "LevelStats", "time": 135, "pointsToWin": 150})";
    const size_t at = json.find(shipped);
    EXPECT_NE(at, std::string::npos) << "level 2's stats are written differently now";
    if (at != std::string::npos) json.replace(at, shipped.size(), stats);
    std::ofstream(scene) << json;
    return root.string();
}

// The seconds of play in the summary line at `at`.
double SecondsOfPlay(const std::string& out, size_t at) {
    const size_t after = out.find(" after ", at);
    return after == std::string::npos ? 0.0 : std::stod(out.substr(after + 7));
}

struct Session {
    int exitCode = -1;
    std::string out;
};

Session PlayTwoLevels(const TempDir& dir, const std::string& content, int64_t framesPerLevel) {
    app::Options options;
    options.headless = true;
    options.autopilot = true;
    options.seed = 1;
    options.store = dir.Path("store.txt");
    options.content = content;
    options.level = 1;
    options.levels = 2;
    testing::internal::CaptureStdout();
    Session s;
    {
        app::Application app(options);
        if (app.Init() && app.LoadStartScene()) {
            app::AutopilotRunner runner(1, 2, game::SkillProfile::Expert(), framesPerLevel);
            s.exitCode = runner.Run(app);
        }
    }
    s.out = testing::internal::GetCapturedStdout();
    return s;
}

TEST(AutopilotRunner, TwoLevelsExitZeroOnlyWhenBothAreWonAndEachHasItsOwnTime) {
    // Level 1 on seed 1 is won in well under a minute of frames.
    constexpr int64_t kMinute = 60 * 60;
    struct Case {
        const char* what;
        const char* levelTwo;  // its LevelStats
        const char* second;    // the second summary line's start
        bool ranOutOfTime;
    };
    const Case cases[] = {
        // Three seconds on the countdown: lost by time.
        {"lost", R"({"type": "LevelStats", "time": 3, "pointsToWin": 150})",
         "autopilot: level 2 lost", false},
        // Points no level gives and a countdown of a day: it runs into its
        // minute, while the first level's minute was its own.
        {"unfinished", R"({"type": "LevelStats", "time": 86400, "pointsToWin": 1000000})",
         "autopilot: level 2 unfinished", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const Session s = PlayTwoLevels(dir, ContentWithLevelTwo(dir, c.levelTwo), kMinute);
        EXPECT_EQ(s.exitCode, 1) << s.out;
        const size_t first = s.out.find("autopilot: level 1 won");
        ASSERT_NE(first, std::string::npos) << s.out;
        const size_t second = s.out.find(c.second, first);
        ASSERT_NE(second, std::string::npos) << s.out;
        EXPECT_NE(s.out.find("world hash", second), std::string::npos) << s.out;
        if (c.ranOutOfTime) {
            // It played longer than a minute for the whole run would have
            // left after the first level's play.
            EXPECT_GT(SecondsOfPlay(s.out, second), 60.0 - SecondsOfPlay(s.out, first)) << s.out;
        }
    }
}

}  // namespace
}  // namespace ss::test
