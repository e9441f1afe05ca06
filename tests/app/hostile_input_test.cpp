// Hostile files and values given to the real executable: each is refused
// with one clear line (or handled and named) and the game never crashes,
// hangs or runs out of memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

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

// Templates ten wide and `levels` deep: a few hundred bytes that expand to
// 10^levels objects.
std::string TemplateBomb(int levels) {
    std::string t = R"("T0": {"name": "leaf"})";
    for (int i = 1; i <= levels; ++i) {
        t += ", \"T" + std::to_string(i) + "\": {\"children\": [";
        for (int c = 0; c < 10; ++c)
            t += std::string(c ? ", " : "") + "{\"$template\": \"T" + std::to_string(i - 1) + "\"}";
        t += "]}";
    }
    return "{\"templates\": {" + t + "}, \"objects\": [{\"$template\": \"T" +
           std::to_string(levels) + "\"}]}";
}

// Content that asks for too much or lies about itself, given to the real
// game: one line naming the file, the place and what is wrong, and an exit
// code; never all the memory or a crash. Pictures and fonts are read by the
// window, so those rows take a screenshot (skipped where no window opens).
TEST(HostileInput, ContentThatAsksTooMuchIsRefusedInOneLine) {
    TempDir dir;
    auto folder = [&](const std::string& name, const std::string& scene) {
        dir.Write(name + "/build.json", R"({"scenes": ["S"]})");
        dir.Write(name + "/scenes/S.json", scene);
        return dir.Path(name);
    };
    const std::string bomb = folder("bomb", TemplateBomb(7));
    const std::string twice =
        folder("twice", "{\"objects\": [\n  {\"name\": \"A\", \"name\": \"B\"}\n]}");
    const std::string font =
        folder("font", R"({"objects": [{"components": [{"type": "Text", "fontSize": 2e9}]}]})");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string line;
    };
    const Case cases[] = {
        {"templates nested into a bomb",
         {"--headless", "--frames", "3", "--content", bomb},
         1,
         "scenes/S.json: /templates/T5/children/7/$template: a copy of template 'T4' makes the "
         "scene larger than it may be"},
        {"a key twice in one object",
         {"--headless", "--frames", "3", "--content", twice},
         1,
         "scenes/S.json: line 2, column 17: the key \"name\" appears twice in one object"},
        {"an absurd font size",
         {"--headless", "--frames", "3", "--content", font},
         1,
         "/objects/0/components/0/fontSize: Text.fontSize (int): 2000000000.0 is outside 1 to "
         "512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = RunBinary(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.substr(0, 2000);
        EXPECT_NE((r.err + r.out).find(c.line), std::string::npos) << r.err.substr(0, 2000);
    }

    // The window's own files: fonts that crashed the reader, a picture that
    // claims 16000 x 16000 pixels, a picture that is a link out of the folder.
    struct Drawn {
        const char* what;
        std::string file;    // under the content folder
        std::string source;  // copied there; empty: a link to a file outside
        std::string line;
    };
    const std::string fonts = STEELSTRIDE_SOURCE_DIR "/tests/fixtures/fonts/";
    dir.Write("outside.png", "not even a picture");
    const Drawn drawn[] = {
        {"a font whose glyph lookup ran off its map", "fonts/DejaVuSans-Bold.ttf",
         fonts + "font_segv_findglyph.ttf", "DejaVuSans-Bold.ttf: damaged font"},
        {"a font whose tables ran past its end", "fonts/DejaVuSans-Bold.ttf",
         fonts + "font_heap_overflow_initfont.ttf", "damaged font"},
        {"a font that drove the rasteriser negative", "fonts/DejaVuSans-Bold.ttf",
         fonts + "font_assert_memset.ttf", "damaged font"},
        {"a picture bomb", "ui/dot.png",
         STEELSTRIDE_SOURCE_DIR "/tests/fuzz/corpus/picture/claims_16000_square.png",
         "ui/dot.png: the picture is 16000 x 16000 pixels, more than the 4096 x 4096"},
        {"a picture that is a link out of the content", "ui/dot.png", "",
         "ui/dot.png leads to " + dir.Path("outside.png") + ", outside "},
        // A label whose font name climbs out of the content's fonts folder
        // to a real font elsewhere: not read, the game's own font drawn.
        {"a font name that leaves the content folder", "scenes/City.json", "name-escape",
         "font '../../elsewhere/DejaVuSans' not loaded from the content's fonts/; "},
    };
    int n = 0;
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.what);
        TempDir copy;
        const std::string content = FixtureWithFonts(copy, "window/city");
        const std::filesystem::path target = std::filesystem::path(content) / d.file;
        if (d.source == "name-escape") {
            std::filesystem::create_directories(copy.Path("elsewhere"));
            std::filesystem::copy_file(fonts + "../../../content/fonts/DejaVuSans-Bold.ttf",
                                       copy.Path("elsewhere/DejaVuSans.ttf"));
            std::ifstream in(target);
            std::string scene((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            const std::string label = R"("text": "HEALTH",)";
            scene.replace(scene.find(label), label.size(),
                          label + R"( "font": "../../elsewhere/DejaVuSans",)");
            std::ofstream(target, std::ios::trunc) << scene;
        } else {
            std::filesystem::remove(target);
            if (d.source.empty())
                std::filesystem::create_symlink(dir.Path("outside.png"), target);
            else
                std::filesystem::copy_file(d.source, target);
        }
        const RunResult r =
            RunBinary({"--screenshot", copy.Path("shot" + std::to_string(n++) + ".png"), "--frames",
                       "3", "--store", copy.Path("s.txt"), "--content", content});
        if (r.exitCode == 1 && r.err.find("cannot take the screenshot") != std::string::npos)
            GTEST_SKIP() << "no window can be opened here; run the tests under xvfb-run -a";
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        EXPECT_NE(r.err.find(d.line), std::string::npos) << r.err.substr(0, 2000);
    }
}

}  // namespace
}  // namespace ss::test
