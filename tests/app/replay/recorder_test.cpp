// The recorder in this process: an error line makes it write the recording
// up to the end of that frame (never in the middle of one) where its log
// line says, the whole run follows at the end, and what it writes reads
// back as the same start and input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/replay/recorder.h"
#include "app/replay/recording.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/world_hash.h"
#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Recorder, AnErrorLineWritesTheRecordingSoFarAtTheEndOfItsFrameAndNamesIt) {
    TempDir dir;
    Engine engine;
    app::RecordingHeader header;
    header.build = "test build";
    header.simulation = 7;
    header.content = 0x0123456789abcdefull;
    header.seed = 42;
    header.run = "headless";
    header.scene = "Main Menu";  // a blank in a word is kept
    header.level = 3;
    header.ads = "fail";
    header.adsStayUp = true;
    header.platform = "android";
    header.store = {{"UnlockedLevels", 2}, {"Key With 100% Blanks", -5}};
    const std::string path = dir.Path("flush.txt");
    log::Capture capture;
    auto frame = [&](app::Recorder& r) {
        engine.Frame(1.0 / 60);
        r.FrameDone(engine);
    };
    app::Recorder recorder(header, std::nullopt, path);
    recorder.Note("axis Horizontal 1");
    frame(recorder);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing went wrong: nothing written";
    log::Error("a script broke");
    EXPECT_FALSE(std::filesystem::exists(path)) << "not in the middle of a frame";
    frame(recorder);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(capture.Contains("the recording of this run up to that error is in " + path))
        << "the log line names the file";
    const uint64_t atError = WorldHash(engine);

    app::Recording read;
    std::string error;
    ASSERT_TRUE(app::ParseRecording(Slurp(path), read, error)) << error;
    EXPECT_EQ(read.ending, app::Recording::Ending::Error);
    EXPECT_EQ(read.endFrame, 2);
    EXPECT_EQ(read.endHash, atError);
    ASSERT_EQ(read.body.size(), 2u);
    EXPECT_EQ(read.body[0].text, "axis Horizontal 1");
    EXPECT_EQ(read.body[1].text, "frames 2");
    // The start reads back whole.
    const app::RecordingHeader& h = read.header;
    EXPECT_EQ(h.build, header.build);
    EXPECT_EQ(h.simulation, 7);
    EXPECT_EQ(h.content, header.content);
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.run, "headless");
    EXPECT_EQ(h.scene, "Main Menu");
    EXPECT_EQ(h.level, 3);
    EXPECT_EQ(h.ads, "fail");
    EXPECT_TRUE(h.adsStayUp);
    EXPECT_EQ(h.platform, "android");
    EXPECT_EQ(h.store, header.store);

    // The run goes on; at its end the whole of it is where the line said.
    recorder.Note("axis Horizontal 0");
    frame(recorder);
    ASSERT_TRUE(recorder.Finish(engine));
    ASSERT_TRUE(app::ParseRecording(Slurp(path), read, error)) << error;
    EXPECT_EQ(read.ending, app::Recording::Ending::End);
    EXPECT_EQ(read.endFrame, 3);
    EXPECT_EQ(read.endHash, WorldHash(engine));
    EXPECT_EQ(capture.Count("the recording of this run up to that error is in"), 1u);
}

// The browser keeps files in memory until its storage is flushed: the hook
// must come once the file is whole, for every error write, and never when
// nothing went wrong.
TEST(Recorder, TellsItsPlatformEachTimeARecordingHasReachedItsFile) {
    TempDir dir;
    Engine engine;
    app::RecordingHeader header;
    header.build = "test build";
    header.run = "window";
    header.scene = "0";
    header.ads = "default";
    header.platform = "android";
    const std::string path = dir.Path("flush.txt");
    log::Capture capture;
    std::vector<std::string> written;
    app::Recorder recorder(header, std::nullopt, path);
    recorder.SetOnWritten([&](const std::string& file) {
        app::Recording read;
        std::string error;
        EXPECT_TRUE(app::ParseRecording(Slurp(file), read, error)) << error;
        written.push_back(file);
    });
    auto frame = [&] {
        engine.Frame(1.0 / 60);
        recorder.FrameDone(engine);
    };
    frame();
    EXPECT_TRUE(written.empty());
    log::Error("a script broke");
    frame();
    frame();
    log::Error("and again");
    frame();
    EXPECT_EQ(written, (std::vector<std::string>{path, path}));
    ASSERT_TRUE(recorder.Finish(engine));
    EXPECT_EQ(written.size(), 3u) << "the whole run, written at its end, is kept too";
}

}  // namespace
}  // namespace ss::test
