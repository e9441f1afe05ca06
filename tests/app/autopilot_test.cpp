// The autopilot through the real executable: it wins levels by playing
// from a fresh store, says so in one line and its exit code, and what it
// writes down plays the same session again as a scenario of touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

std::string SummaryOf(const std::string& out) {
    const size_t at = out.find("autopilot: level");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

TEST(Autopilot, WinsTheFirstLevelsFromAFreshStoreWithSeedOne) {
    struct Case {
        const char* level;
        const char* line;
    };
    const Case cases[] = {
        {"1", "autopilot: level 1 won"},
        {"2", "autopilot: level 2 won"},
        {"5", "autopilot: level 5 won"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TempDir dir;
        const RunResult r = RunBinary({"--autopilot", "--headless", "--level", c.level, "--seed",
                                       "1", "--store", dir.Path("s.txt")});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(SummaryOf(r.out).find(c.line), std::string::npos) << r.out;
    }
}

TEST(Autopilot, ALostLevelExitsWithOneAndSaysLost) {
    // On seed 6 the last level's wave wears the autopilot down at about 770
    // of its 1050 points. Should it learn to win there, pick a level and seed it
    // still loses.
    TempDir dir;
    const RunResult r = RunBinary({"--autopilot", "--headless", "--level", "20", "--seed", "6",
                                   "--store", dir.Path("s.txt")});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(SummaryOf(r.out).find("autopilot: level 20 lost"), std::string::npos) << r.out;
    EXPECT_NE(SummaryOf(r.out).find("health 0"), std::string::npos) << r.out;
}

// Every "autopilot: level ..." line of a run, in order.
std::vector<std::string> SummariesOf(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("autopilot: level", 0) == 0) lines.push_back(line);
    return lines;
}

// With --levels K the exit code says whether every one of the K levels was
// won: a session that wins its first level and loses the next is a failure
// (exit 1) however much it won before, and one that wins both is a success.
TEST(Autopilot, SeveralLevelsExitZeroOnlyWhenEveryOneIsWon) {
    struct Case {
        const char* level;
        const char* seed;
        std::vector<std::string> lines;  // how each summary line begins
        int exitCode;
    };
    // On seed 10 level 19 is won and level 20 lost; should that change, pick a
    // seed that still wins one and loses the next.
    const Case cases[] = {
        {"19", "10", {"autopilot: level 19 won", "autopilot: level 20 lost"}, 1},
        {"1", "1", {"autopilot: level 1 won", "autopilot: level 2 won"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level + " seed " + c.seed);
        TempDir dir;
        const RunResult r = RunBinary({"--autopilot", "--headless", "--level", c.level, "--levels",
                                       "2", "--seed", c.seed, "--store", dir.Path("s.txt")});
        const std::vector<std::string> lines = SummariesOf(r.out);
        ASSERT_EQ(lines.size(), c.lines.size()) << r.out << r.err;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    }
}

// Zombies open level 7: on any seed they are shot (only bullets hurt them)
// and counted as zombies, not as the soldiers they once were counted with;
// the kinds add up to the kills, and the points are at least what the robot
// shooters (30) and tanks (40) among them gave.
TEST(Autopilot, CountsTheZombiesItShootsApartFromTheSoldiers) {
    auto number = [](const std::string& summary, const std::string& after) {
        const size_t at = summary.find(after);
        EXPECT_NE(at, std::string::npos) << after << " in " << summary;
        return at == std::string::npos ? -1 : std::stoi(summary.substr(at + after.size()));
    };
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        TempDir dir;
        const RunResult r = RunBinary({"--autopilot", "--headless", "--level", "7", "--seed", seed,
                                       "--store", dir.Path("s.txt")});
        const std::string summary = SummaryOf(r.out);
        ASSERT_NE(summary.find("autopilot: level 7 "), std::string::npos) << r.out << r.err;
        EXPECT_GT(number(summary, "zombies "), 0) << summary;
        int kinds = 0;
        for (const char* kind : {"soldiers ", "robot shooters ", "tanks ", "zombies "})
            kinds += number(summary, kind);
        EXPECT_EQ(number(summary, "kills "), kinds) << summary;
        EXPECT_GE(number(summary, "points "),
                  30 * number(summary, "robot shooters ") + 40 * number(summary, "tanks "))
            << summary;
    }
}

// One touch of a recorded session: when (game seconds from the record's
// start), what and where, and the line it is.
struct RecordedTouch {
    double at;
    std::string word, path;
    size_t line;
};

std::vector<RecordedTouch> TouchesOf(const std::vector<std::string>& lines) {
    std::vector<RecordedTouch> touches;
    double now = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string word = line.substr(0, space);
        std::string rest = line.substr(space + 1);
        if (rest.size() > 1 && rest.front() == '"') rest = rest.substr(1, rest.size() - 2);
        // A recording counts time in frames of 1/60 s.
        if (word == "frames")
            now += std::stod(rest) / 60.0;
        else if (word == "wait")
            now += std::stod(rest);
        else if (word == "press" || word == "hold" || word == "release")
            touches.push_back({now, word, rest, i});
    }
    return touches;
}

// Level 16 (a croc level) brings zombies, robot shooters and tanks close
// together. However a seed's game goes, a spell in the croc keeps the
// autopilot's rules: it lets go of everything before pressing BEAST, goes in
// only on 50 health or more and 15 s after its last spell, touches only the
// croc's buttons while the croc is out and only the robot's otherwise, and
// presses BEAST again within 10 s of the croc taking over.
TEST(Autopilot, CallsTheBeastForACrowdAndFightsWithItsOwnControls) {
    const std::string beastButton = "/Canvas/ControlCanvas/TransformButtons/ToBeast";
    const std::string croc = "/Canvas/ControlCanvas/PlayerControls/CrocControls/";
    const std::string robot = "/Canvas/ControlCanvas/PlayerControls/RobotControls/";
    constexpr double kSwitch = 2.5, kSpell = 10.0, kRest = 15.0, kSlack = 0.5;
    int spells = 0;
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        TempDir dir;
        const std::string record = dir.Path("session.rec");
        const RunResult r = RunBinary({"--autopilot", "--headless", "--level", "16", "--seed", seed,
                                       "--store", dir.Path("s.txt"), "--record", record});
        ASSERT_NE(SummaryOf(r.out).find("autopilot: level 16 "), std::string::npos)
            << r.out << r.err;
        std::ifstream in(record);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        const std::vector<RecordedTouch> touches = TouchesOf(lines);

        bool inBeast = false;
        double wentIn = -1e9, cameOut = -1e9;
        std::vector<std::string> held;
        std::vector<size_t> inPresses, outPresses;
        for (const RecordedTouch& t : touches) {
            SCOPED_TRACE("line " + std::to_string(t.line + 1) + ": " + lines[t.line]);
            if (t.word == "hold") held.push_back(t.path);
            if (t.word == "release") std::erase(held, t.path);
            if (t.path == beastButton) {
                EXPECT_TRUE(held.empty()) << "lets go of everything first";
                if (!inBeast) {
                    EXPECT_GT(t.at - cameOut, kRest) << "rests between spells";
                    wentIn = t.at;
                    inPresses.push_back(t.line);
                    ++spells;
                } else {
                    EXPECT_LE(t.at - wentIn, kSwitch + kSpell + kSlack) << "a spell is short";
                    cameOut = t.at;
                    outPresses.push_back(t.line);
                }
                inBeast = !inBeast;
                continue;
            }
            const bool crocButton = t.path.rfind(croc, 0) == 0;
            const bool robotButton = t.path.rfind(robot, 0) == 0;
            if (crocButton) {
                EXPECT_TRUE(inBeast && t.at >= wentIn + kSwitch - kSlack)
                    << "the croc's buttons only while the croc is out";
            }
            if (robotButton && t.word != "release") {
                EXPECT_TRUE(!inBeast && t.at >= cameOut + kSwitch - kSlack)
                    << "the robot's buttons only while the robot is out";
            }
        }
        if (inBeast) {
            EXPECT_LE(touches.back().at - wentIn, kSwitch + kSpell + kSlack)
                << "the level ended during the last spell";
        }

        // Played again up to the last spell with checks at each press of
        // BEAST: going in on 50 health or more, coming out of the croc. The
        // recording's header becomes the scenario's start (its store, the
        // padlocks and powers of level 16 included, and its first scene);
        // its input lines are scenario lines as they stand.
        std::string probed, stores, scene = "0";
        bool header = true;
        const size_t last = outPresses.empty() ? 0 : outPresses.back();
        for (size_t i = 0; i <= last && !outPresses.empty(); ++i) {
            const std::string& l = lines[i];
            if (header) {
                if (l.rfind("store ", 0) == 0) stores += l + "\n";
                if (l.rfind("scene ", 0) == 0) scene = l.substr(6);
                if (l == "input") {
                    header = false;
                    probed += "store-clear\n" + stores + "load " + scene + "\n";
                }
                continue;
            }
            if (l.rfind("checkpoint ", 0) == 0) continue;
            if (std::find(inPresses.begin(), inPresses.end(), i) != inPresses.end())
                probed += "expect GameManager.playerHealth >= 50\n";
            if (std::find(outPresses.begin(), outPresses.end(), i) != outPresses.end())
                probed += "expect active /Players/CrocSlot/Rhino\n";
            probed += l + "\n";
        }
        if (outPresses.empty()) continue;
        const RunResult again = RunBinary(
            {"--headless", "--seed", seed, "--scenario", dir.Write("probed.scn", probed)});
        EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
        EXPECT_NE(again.out.find(" 0 failed"), std::string::npos) << again.out << again.err;
    }
    EXPECT_GT(spells, 0) << "a crowd came on at least one of the seeds";
}

TEST(Autopilot, ItsRecordPlaysTheSameWinAgainByTouchesAlone) {
    TempDir dir;
    const std::string record = dir.Path("play.rec");
    const RunResult first = RunBinary({"--autopilot", "--headless", "--level", "1", "--store",
                                       dir.Path("a.txt"), "--record", record});
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    // The same build and seed play the same session.
    const RunResult again =
        RunBinary({"--autopilot", "--headless", "--level", "1", "--store", dir.Path("b.txt")});
    EXPECT_EQ(SummaryOf(again.out), SummaryOf(first.out));

    // Between its header and its end line the record holds a player's
    // touches and the frames between them, and the replay's checkpoints.
    std::ifstream in(record);
    bool input = false, ended = false;
    for (std::string line; std::getline(in, line);) {
        if (!input) {
            input = line == "input";
            continue;
        }
        const std::string word = line.substr(0, line.find(' '));
        if (word == "end") ended = true;
        EXPECT_TRUE(word == "axis" || word == "hold" || word == "release" || word == "press" ||
                    word == "frames" || word == "checkpoint" || word == "end")
            << line;
    }
    EXPECT_TRUE(ended);
    // Played again from the record alone, it ends in the same world.
    const RunResult r = RunBinary({"--replay", record});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const size_t hash = first.out.find("world hash: ");
    ASSERT_NE(hash, std::string::npos) << first.out;
    EXPECT_NE(r.out.find(first.out.substr(hash, 28)), std::string::npos) << r.out;
}

// A session started at level 4 opens it as a player who got there has it:
// the padlocks and the powers the starts of levels 1 to 3 granted. Its
// recording starts from that store, so it plays the session again exactly.
TEST(Autopilot, ALaterLevelStartsWithThePowersOfTheLevelsBeforeItAndItsRecordReplays) {
    TempDir dir;
    const std::string record = dir.Path("session.rec");
    const RunResult first = RunBinary({"--autopilot", "--headless", "--level", "4", "--seed", "1",
                                       "--store", dir.Path("s.txt"), "--record", record});
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    std::ifstream in(record);
    std::vector<std::string> stored;
    for (std::string line; std::getline(in, line) && line != "input";)
        if (line.rfind("store ", 0) == 0) stored.push_back(line);
    const std::vector<std::string> want = {"store RobPower0 1", "store RoboStrength 1",
                                           "store UnlockAnim0 1", "store UnlockedLevels 3"};
    EXPECT_EQ(stored, want);
    // The game saved over what was opened: level 4 is won and level 5 open.
    std::ifstream saved(dir.Path("s.txt"));
    std::stringstream store;
    store << saved.rdbuf();
    EXPECT_NE(store.str().find("\nRobPower0 1\n"), std::string::npos) << store.str();
    EXPECT_NE(store.str().find("\nUnlockedLevels 4\n"), std::string::npos) << store.str();

    const RunResult r = RunBinary({"--replay", record});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("the final hash match"), std::string::npos) << r.out << r.err;
}

// How well it plays is chosen on the command line: each skill plays the
// level through to its one line (the expert, the default, exactly as without
// the option), and a skill it does not know is refused in one line before
// anything runs.
TEST(Autopilot, PlaysAtTheSkillItIsGivenAndRefusesOneItDoesNotKnow) {
    TempDir dir;
    const std::vector<std::string> level1 = {"--autopilot", "--headless", "--level",
                                             "1",           "--seed",     "1"};
    auto run = [&](std::vector<std::string> extra, const std::string& store) {
        std::vector<std::string> args = level1;
        args.insert(args.end(), extra.begin(), extra.end());
        // Every game from a fresh store.
        std::filesystem::remove(dir.Path(store));
        args.push_back("--store");
        args.push_back(dir.Path(store));
        return RunBinary(args);
    };
    const RunResult plain = run({}, "plain.txt");
    ASSERT_NE(SummaryOf(plain.out), "") << plain.out << plain.err;
    struct Case {
        std::vector<std::string> extra;
        int exitCode;       // -1: won or lost, either is a game played
        const char* error;  // standard error's one line, or "" for a game played
    };
    const Case cases[] = {
        {{"--skill", "expert"}, 0, ""},
        {{"--skill=casual"}, -1, ""},
        {{"--skill", "novice"}, -1, ""},
        {{"--skill", "wizard"},
         2,
         "steelstride: --skill needs novice, casual or expert, got 'wizard'"},
        {{"--skill", "Novice"},
         2,
         "steelstride: --skill needs novice, casual or expert, got 'Novice'"},
        {{"--skill="}, 2, "steelstride: --skill needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.back());
        const RunResult r = run(c.extra, "store-of-this-case.txt");
        if (*c.error) {
            EXPECT_EQ(r.exitCode, 2);
            std::string line = c.error;
            line += " (see --help)\n";
            EXPECT_EQ(r.err, line);
            EXPECT_EQ(SummaryOf(r.out), "") << "nothing is played";
            continue;
        }
        if (c.exitCode >= 0) {
            EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        } else {
            EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << r.err;
        }
        EXPECT_NE(SummaryOf(r.out).find("autopilot: level 1 "), std::string::npos) << r.out;
        if (c.extra.back() == "expert") {
            EXPECT_EQ(SummaryOf(r.out), SummaryOf(plain.out));
        }
    }
    // The last word with no value after it.
    std::vector<std::string> bare = level1;
    bare.push_back("--skill");
    const RunResult noValue = RunBinary(bare);
    EXPECT_EQ(noValue.exitCode, 2);
    EXPECT_EQ(noValue.err, "steelstride: --skill needs a value (see --help)\n");
    // A skill is the autopilot's: not an option of the game played by hand.
    const RunResult alone = RunBinary({"--headless", "--frames", "1", "--skill", "novice"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_EQ(alone.err, "steelstride: --skill goes with --autopilot (see --help)\n");
}

// A recorded session: when the world or the enemies change what happens in
// these levels, the touches no longer fit and the first check fails; the
// record is taken again with scripts/record-play.sh (and the change looked
// at if the autopilot no longer wins).
TEST(PlayScenario, LevelsOneAndTwoAreWonByTouchesAlone) {
    const RunResult r =
        RunBinary({"--headless", "--scenario",
                   STEELSTRIDE_SOURCE_DIR "/tests/game/scenarios/wins_levels_1_and_2_by_play.scn"});
    EXPECT_EQ(r.exitCode, 0) << r.err << "\nre-record: scripts/record-play.sh";
    EXPECT_NE(r.out.find(" 0 failed"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("GameManager.levelNo = 1"), std::string::npos) << r.out;
}

// A new player's win: the novice skill's session of level 1, which learns the
// soldier rule from the game's prompt on the way, played again by touches.
TEST(PlayScenario, ANewPlayersPlayWinsLevelOneByTouchesAlone) {
    const std::string file =
        STEELSTRIDE_SOURCE_DIR "/tests/game/scenarios/novice_wins_level_1_by_play.scn";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string word = line.substr(0, line.find(' '));
        static const std::set<std::string> kPlay = {"axis",   "hold",        "release", "press",
                                                    "frames", "store-clear", "store",   "load",
                                                    "expect", "print"};
        EXPECT_TRUE(kPlay.count(word)) << "not a player's line: " << line;
    }
    const RunResult r = RunBinary({"--headless", "--scenario", file});
    EXPECT_EQ(r.exitCode, 0) << r.err << "\nre-record: scripts/record-play.sh";
    EXPECT_NE(r.out.find(" 0 failed"), std::string::npos) << r.out << r.err;
}

}  // namespace
}  // namespace ss::test
