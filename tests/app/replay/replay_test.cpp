// Recording and replaying runs through the real executable: a recorded run
// replays with every checkpoint matching, a file that is not this build's
// whole recording is refused in one line, every output path reports a
// failed write, and a crash leaves the recording so far behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include "game/simulation_version.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Count(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

size_t Lines(const std::string& text) {
    return Count(text, "\n");
}

// The hash the run ended with, from its "world hash: " line.
std::string FinalHash(const std::string& out) {
    const size_t at = out.rfind("world hash: ");
    return at == std::string::npos ? "" : out.substr(at + 12, 16);
}

struct ShellResult {
    int status = 0;  // as waitpid gives it
    std::string out, err;
};

// The executable run by the shell after `prefix` (limits, traps), for the
// cases a plain run cannot show: a file size limit, a crash signal.
ShellResult RunWith(const std::string& prefix, const std::vector<std::string>& args,
                    const TempDir& dir) {
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string cmd =
        prefix + " " + DrawingRunEnvironment(args) + "exec " + quote(STEELSTRIDE_BINARY);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += quote(a);
    }
    cmd += " > " + quote(dir.Path("shell.out")) + " 2> " + quote(dir.Path("shell.err")) +
           " < /dev/null";
    ShellResult r;
    r.status = std::system(("sh -c " + quote(cmd)).c_str());
    r.out = Slurp(dir.Path("shell.out"));
    r.err = Slurp(dir.Path("shell.err"));
    return r;
}

TEST(Replay, AnAutopilotRunReplaysWithEveryCheckpointMatching) {
    struct Case {
        std::vector<std::string> levels;
        const char* won;  // the last summary line's start
    };
    const Case cases[] = {
        {{"--levels", "3"}, "autopilot: level 3 won"},
        {{"--level", "5"}, "autopilot: level 5 won"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels.back());
        TempDir dir;
        const std::string record = dir.Path("run.txt");
        std::vector<std::string> args = {"--autopilot", "--headless",      "--seed",   "1",
                                         "--store",     dir.Path("s.txt"), "--record", record};
        args.insert(args.end(), c.levels.begin(), c.levels.end());
        const RunResult played = RunBinary(args);
        ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
        ASSERT_NE(played.out.find(c.won), std::string::npos) << played.out;
        const std::string text = Slurp(record);
        const size_t checkpoints = Count(text, "\ncheckpoint ");
        // A level or more is minutes of play: a checkpoint every 10 s.
        EXPECT_GE(checkpoints, 5u) << text.substr(0, 400);
        EXPECT_NE(text.find("\nend "), std::string::npos);

        const RunResult replayed = RunBinary({"--replay", record});
        EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
        EXPECT_NE(replayed.out.find(std::to_string(checkpoints) +
                                    " checkpoint(s) and the final hash match"),
                  std::string::npos)
            << replayed.out << replayed.err;
        EXPECT_EQ(FinalHash(replayed.out), FinalHash(played.out));
        EXPECT_NE(FinalHash(played.out), "");
    }
}

TEST(Replay, AFileThatIsNotThisBuildsWholeRecordingIsRefusedInOneLine) {
    TempDir dir;
    const std::string good = dir.Path("good.txt");
    const RunResult played = RunBinary(
        {"--headless", "--frames", "1300", "--store", dir.Path("s.txt"), "--record", good});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string text = Slurp(good);
    ASSERT_EQ(Count(text, "\ncheckpoint "), 2u) << text;
    const size_t endLine = text.rfind("end ");
    const size_t secondCheckpoint = text.rfind("checkpoint 1200 ");
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    const std::regex contentLine("content [0-9a-f]{16}");
    struct Case {
        const char* name;
        std::string text;
        int exitCode;
        std::string line;  // standard error's one line holds this
    };
    const Case cases[] = {
        {"cut at a line", text.substr(0, endLine), 2,
         "without its end line: the recording was cut short"},
        {"cut in the header", text.substr(0, text.find("seed ")), 2, "the recording was cut short"},
        {"another format", replaced("steelstride recording 1\n", "steelstride recording 7\n"), 2,
         "it is a recording of format 7, this build reads format 1"},
        {"another simulation", replaced("\nsimulation ", "\nsimulation 9"), 2,
         "this build plays version " + std::to_string(game::kSimulationVersion) +
             ": the same input would play differently"},
        {"other content", std::regex_replace(text, contentLine, "content 0123456789abcdef"), 2,
         "it was recorded on other content (content hash 0123456789abcdef"},
        {"a broken input line", replaced("\nframes ", "\nframes many "), 2, "is not 'frames N'"},
        {"no recording at all", "frames 3\n", 2, "it is no steelstride recording"},
        {"frames past its end", replaced("\nend 1300 ", "\nend 1299 "), 2,
         "the recording ends after frame 1299, its input after frame 1300"},
        {"a replay that would never end",
         replaced("\nend 1300 ", "\nframes 9223372036854775000\nend 1300 "), 2,
         "more than 160704000 frames in all"},
        {"a world that differs",
         text.substr(0, secondCheckpoint) + "checkpoint 1200 " + "00000000000000ff" +
             text.substr(secondCheckpoint + 32),
         1, "the world differs after frame 1200 (20.00 s): recorded 00000000000000ff, replayed "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Write("case.txt", c.text);
        const RunResult r = RunBinary({"--replay", file});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
    // The good file replays, and says so.
    const RunResult r = RunBinary({"--replay", good});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("1300 frames (21.67 s), 2 checkpoint(s) and the final hash match"),
              std::string::npos)
        << r.out;
}

TEST(Replay, EveryOutputPathReportsAFailedWriteInOneLine) {
    TempDir dir;
    const std::string fifo = dir.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string scenario =
        dir.Write("shot.scn", "load MainMenu\nframes 1\nshot " + fifo + "\n");
    struct Case {
        const char* name;
        std::string prefix;  // the shell's limits for the run
        std::vector<std::string> args;
        int exitCode;
        std::string line;
    };
    // A file size limit of 1 block stands for a full disk on a regular file
    // (its writes fail with "File too large", SIGXFSZ ignored).
    const std::string smallDisk = "ulimit -f 1; trap '' XFSZ;";
    const std::vector<std::string> frames = {"--headless", "--frames", "1300", "--store",
                                             dir.Path("s.txt")};
    auto with = [](std::vector<std::string> a, std::vector<std::string> more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const Case cases[] = {
        {"record to /dev/full", "", with(frames, {"--record", "/dev/full"}), 2,
         "cannot write the recording '/dev/full': it is a character device, not a regular file"},
        {"record to a FIFO", "", with(frames, {"--record", fifo}), 2,
         "it is a FIFO, not a regular file"},
        {"record on a full disk",
         smallDisk,
         {"--monkey", "30", "--seed", "1", "--record", dir.Path("big.txt")},
         1,
         "cannot write the recording '" + dir.Path("big.txt") + "': File too large"},
        {"screenshot to /dev/full",
         "",
         {"--screenshot", "/dev/full"},
         2,
         "cannot write the screenshot '/dev/full': it is a character device"},
        {"screenshot to a FIFO", "", {"--screenshot", fifo}, 2, "it is a FIFO, not a regular file"},
        {"shot to a FIFO",
         "",
         {"--scenario", scenario, "--window"},
         2,
         "shot.scn:3: shot " + fifo + ": cannot write '" + fifo + "': it is a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellResult r = RunWith(c.prefix, c.args, dir);
        ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
        EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode) << r.out << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

TEST(Replay, AScreenshotOnAFullDiskIsOneErrorLine) {
    TempDir dir;
    const ShellResult r =
        RunWith("ulimit -f 1; trap '' XFSZ;", {"--screenshot", dir.Path("shot.png")}, dir);
    if (r.err.find("under no display") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_TRUE(WIFEXITED(r.status)) << r.err;
    EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.out << r.err;
    // One line of the game's own (a display driver may add its own chatter).
    EXPECT_EQ(Count(r.err, "screenshot"), 1u) << r.err;
    EXPECT_NE(r.err.find("cannot save the screenshot: " + dir.Path("shot.png") +
                         ": cannot write the PNG file: File too large"),
              std::string::npos)
        << r.err;
}

TEST(Replay, ACrashWritesTheRecordingSoFarAndNamesIt) {
    struct Case {
        const char* name;
        bool record;  // --record given; else it goes beside the settings file
    };
    for (const Case c : {Case{"with --record", true}, Case{"beside the settings file", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = {
            "--autopilot",     "--headless",           "--level", "1", "--store",
            dir.Path("s.txt"), "--crash-after-frames", "700"};
        if (c.record) {
            args.push_back("--record");
            args.push_back(dir.Path("run.txt"));
        }
        const ShellResult r = RunWith("", args, dir);
        ASSERT_TRUE(WIFSIGNALED(r.status) || (WIFEXITED(r.status) && WEXITSTATUS(r.status) > 128))
            << r.status << r.err;
        std::smatch named;
        const std::regex line(
            "steelstride: crashed \\(signal 6\\) in frame 700; the recording of this run is in "
            "(\\S+) \\(docs/replay.md says how to send it\\)\n");
        ASSERT_TRUE(std::regex_search(r.err, named, line)) << r.err;
        const std::string file = named[1];
        if (c.record) {
            EXPECT_EQ(file, dir.Path("run.txt"));
        } else {
            EXPECT_EQ(std::filesystem::path(file).parent_path(),
                      std::filesystem::path(dir.Path("")).parent_path());
            EXPECT_TRUE(std::filesystem::path(file).filename().string().starts_with("recording-"));
        }
        const std::string text = Slurp(file);
        EXPECT_TRUE(text.starts_with("steelstride recording 1\n")) << text.substr(0, 200);
        EXPECT_NE(text.find("\ncheckpoint 600 "), std::string::npos);
        EXPECT_TRUE(text.ends_with("\ncrash 700 6\n")) << text.substr(text.size() - 200);
        // Its input up to the crash plays again; the replay does not crash
        // there, and says so.
        const RunResult replayed = RunBinary({"--replay", file});
        EXPECT_EQ(replayed.exitCode, 1) << replayed.out << replayed.err;
        EXPECT_NE(replayed.err.find("the recorded run crashed (signal 6) in the frame after frame "
                                    "700 (11.67 s); the replay got there without crashing, 1 "
                                    "checkpoint(s) matched"),
                  std::string::npos)
            << replayed.err;
    }
}

}  // namespace
}  // namespace ss::test
