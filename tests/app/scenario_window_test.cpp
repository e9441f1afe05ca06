// A scenario shown in a window: the same frames as headless, and its `shot`
// lines save pictures. Needs a display: run under xvfb-run -a (skipped, saying
// so, where no window can be opened at all).
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/render/image.h"
#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

int DistinctColours(const Bitmap& b) {
    std::set<uint32_t> seen;
    for (int y = 0; y < b.height; y += 4)
        for (int x = 0; x < b.width; x += 4) {
            const glm::u8vec4 p = b.Pixel(x, y);
            seen.insert(p.r << 16 | p.g << 8 | p.b);
        }
    return static_cast<int>(seen.size());
}

TEST(ScenarioWindow, ShotLinesSaveTheFramesTheScenarioReachedAtTheFixedFrameTime) {
    TempDir dir;
    const std::string menu = dir.Path("menu.png");
    const std::string select = dir.Path("select.png");
    // The expectations hold in the window as they do headless: the same
    // frame time and the same repeatable loads.
    const std::string script = dir.Write("s.scn",
                                         "store-clear\n"
                                         "load MainMenu\n"
                                         "frames 2\n"
                                         "shot " +
                                             menu +
                                             "\n"
                                             "press /Canvas/Play\n"
                                             "wait 1\n"
                                             "expect scene LevelSelection\n"
                                             "shot " +
                                             select + "\n");
    const RunResult r = RunBinary({"--scenario", script, "--window"});
    if (r.exitCode == 1 && r.err.find("cannot show the scenario in a window") != std::string::npos)
        GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("shot " + menu + " at frame 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("shot " + select + " at frame 62\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("8 lines, 0 failed"), std::string::npos) << r.out;
    std::set<int> colours;
    for (const std::string& file : {menu, select}) {
        SCOPED_TRACE(file);
        std::string error;
        std::optional<Bitmap> picture = LoadImageFile(file, &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 1280);
        EXPECT_EQ(picture->height, 720);
        EXPECT_GT(DistinctColours(*picture), 8) << "a drawn screen, not a blank one";
    }
}

TEST(ScenarioWindow, AShotInAHeadlessRunIsRefusedBeforeTheGameRuns) {
    TempDir dir;
    const std::string script =
        dir.Write("s.scn", "load MainMenu\nshot " + dir.Path("x.png") + "\n");
    const RunResult r = RunBinary({"--scenario", script});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("s.scn:2: shot "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("run the scenario with --window"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x.png")));
}

}  // namespace
}  // namespace ss::test
