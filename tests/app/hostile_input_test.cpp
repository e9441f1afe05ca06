// Hostile files and values given to the real executable: each is refused
// with one clear line (or handled and named) and the game never crashes,
// hangs or runs out of memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

const std::string kRunner = Fixture("content/runner");

// A scene whose objects nest `depth` deep, as a generator would write it.
std::string DeepScene(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += R"({"name": "n", "children": [)";
    body += R"({"name": "n"})";
    for (int i = 0; i < depth; ++i) body += "]}";
    return R"({"objects": [)" + body + "]}\n";
}

TEST(HostileInput, EachIsRefusedWithItsLineAndExitCode) {
    TempDir dir;
    const std::string load0 = dir.Write("load0.scn", "load 0\nframes 3\n");
    dir.Write("deep/build.json", R"({"scenes": ["Splash"]})");
    dir.Write("deep/scenes/Splash.json", DeepScene(20000));
    dir.Write("escape/secret.json", R"({"templates": {"A": {}}})");
    dir.Write("escape/content/build.json", R"({"scenes": ["S"]})");
    dir.Write("escape/content/scenes/S.json", R"({"include": ["t.json"], "objects": []})");
    std::filesystem::create_symlink(dir.Path("escape/secret.json"),
                                    dir.Path("escape/content/t.json"));
    dir.Write("sound/build.json", R"({"scenes": ["S"]})");
    dir.Write("sound/scenes/S.json",
              R"({"objects": [{"components": [{"type": "AudioSource", "clip": "big"}]}]})");
    std::string layers;
    for (int i = 0; i < 3000; ++i) layers += std::string(i ? "," : "") + R"({"wave": "noise"})";
    dir.Write("sound/sounds/big.json", R"({"duration": 10, "layers": [)" + layers + "]}");
    const std::string longFrames = dir.Write("frames.scn", "frames 9223372036854775807\n");
    const std::string longWait = dir.Write("wait.scn", "wait 1e308\n");
    const std::string hugeVector = dir.Write("vector.scn", "axis Horizontal 1e300\n");
    std::filesystem::create_directories(dir.Path("folder"));
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* folder : {"ads_number", "ads_fifo"})
        std::filesystem::copy(kRunner, dir.Path(folder), std::filesystem::copy_options::recursive);
    dir.Write("ads_number/ads/ads.json", R"({"videoSeconds": 1e400})");
    std::filesystem::create_directories(dir.Path("ads_fifo/ads"));
    ASSERT_EQ(::mkfifo(dir.Path("ads_fifo/ads/ads.json").c_str(), 0600), 0);
    const std::string nav = Fixture("content/nav_game_segv_passfilter");
    const std::string detail = Fixture("content/nav_game_detail_null");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string line;       // a fragment of standard error
        std::string also = {};  // another fragment of the output, when given
    };
    const Case cases[] = {
        {"a number past a double in a scene",
         {"--scenario", load0, "--content", Fixture("content/hostile_number")},
         1,
         "scenes/Splash.json: line 1, column 41: the number 1e400 is beyond the range of a "
         "double"},
        {"children nested 20000 deep",
         {"--scenario", load0, "--content", dir.Path("deep")},
         1,
         "scenes/Splash.json: line 1, column 13811: nested more than 1024 arrays and objects "
         "deep"},
        {"an include through a link out of the content folder",
         {"--scenario", load0, "--content", dir.Path("escape/content")},
         1,
         "scenes/S.json: /include/0: cannot read: "},
        {"a sound recipe of 3000 layers",
         {"--headless", "--frames", "2", "--content", dir.Path("sound")},
         0,
         "big.json: at /layers: 3000 layers, more than the 16 a sound may have"},
        // The level refuses the file, bakes its mesh instead and the walker
        // still reaches its goals.
        {"a crafted navigation mesh: a search tree node past the polygons",
         {"--scenario", Fixture("content/nav_game_segv_passfilter/walk.scn"), "--content", nav,
          "--baked", nav},
         0,
         "navmesh/district.navmesh': tile 11: search tree node 5: names no polygon; baking "
         "instead",
         "walk.scn: 10 lines, 0 failed"},
        {"a crafted navigation mesh: a detail mesh without triangles",
         {"--scenario", Fixture("content/nav_game_detail_null/walk.scn"), "--content", detail,
          "--baked", detail},
         0,
         "navmesh/district.navmesh': tile 24: detail mesh 0: has no triangles; baking instead",
         "walk.scn: 10 lines, 0 failed"},
        {"a number past a double in the ads configuration",
         {"--headless", "--frames", "2", "--content", dir.Path("ads_number")},
         1,
         "ads/ads.json: line 1, column 18: the number 1e400 is beyond the range of a double"},
        {"an ads configuration that is a FIFO",
         {"--headless", "--frames", "2", "--content", dir.Path("ads_fifo")},
         1,
         "ads/ads.json: cannot be read: it is a FIFO, not a regular file"},
        {"a baked folder that does not exist",
         {"--headless", "--frames", "2", "--content", kRunner, "--baked", dir.Path("nowhere")},
         1,
         "the baked folder '" + dir.Path("nowhere") + "' does not exist"},
        {"a settings path that is a character device",
         {"--headless", "--frames", "2", "--content", kRunner, "--store", "/dev/zero"},
         0,
         "settings store: /dev/zero: it is a character device, not a regular file; keeping the "
         "settings in memory only"},
        {"a settings path that is a FIFO",
         {"--headless", "--frames", "2", "--content", kRunner, "--store", fifo},
         0,
         ": it is a FIFO, not a regular file; keeping the settings in memory only"},
        {"a settings path that is a folder",
         {"--headless", "--frames", "2", "--content", kRunner, "--store", dir.Path("folder")},
         0,
         ": it is a folder, not a regular file; keeping the settings in memory only"},
        {"frames without end",
         {"--scenario", longFrames},
         2,
         "frames.scn:1: frames 9223372036854775807: frames takes a whole number from 0 to "
         "216000"},
        {"a wait without end", {"--scenario", longWait}, 2, "wait takes seconds from 0 to 3600"},
        {"a number past a float", {"--scenario", hugeVector}, 2, "an axis value is a number"},
        {"a folder as the scenario",
         {"--scenario", dir.Path("folder")},
         2,
         "cannot read the scenario '" + dir.Path("folder") +
             "': it is a folder, not a regular file"},
        {"a FIFO as the scenario", {"--scenario", fifo}, 2, "it is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = RunBinary(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.substr(0, 2000);
        const std::string all = r.err + r.out;
        EXPECT_NE(all.find(c.line), std::string::npos) << all.substr(0, 2000);
        if (!c.also.empty()) {
            EXPECT_NE(all.find(c.also), std::string::npos) << all.substr(0, 2000);
        }
    }
}

}  // namespace
}  // namespace ss::test
