// The autopilot through the real executable: it wins levels by playing
// from a fresh store, says so in one line and its exit code, and what it
// writes down plays the same session again as a scenario of touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    // On seed 1 the autopilot wins all 20 levels; on seed 2 the last one's
    // wave wears it down at about 640 of its 1050 points. Should it learn to
    // win there, pick a level and seed it still loses.
    TempDir dir;
    const RunResult r = RunBinary({"--autopilot", "--headless", "--level", "20", "--seed", "2",
                                   "--store", dir.Path("s.txt")});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(SummaryOf(r.out).find("autopilot: level 20 lost"), std::string::npos) << r.out;
    EXPECT_NE(SummaryOf(r.out).find("health 0"), std::string::npos) << r.out;
}

// Zombies open level 7: they are shot (only bullets hurt them) and counted
// as zombies, not as the soldiers they once were counted with.
TEST(Autopilot, CountsTheZombiesItShootsApartFromTheSoldiers) {
    TempDir dir;
    const RunResult r = RunBinary(
        {"--autopilot", "--headless", "--level", "7", "--seed", "1", "--store", dir.Path("s.txt")});
    const std::string summary = SummaryOf(r.out);
    ASSERT_NE(summary.find("autopilot: level 7 won"), std::string::npos) << r.out << r.err;
    const size_t at = summary.find("zombies ");
    ASSERT_NE(at, std::string::npos) << summary;
    EXPECT_GT(std::stoi(summary.substr(at + 8)), 0) << summary;
    // The kinds add up to the kills.
    int kinds = 0;
    for (const char* kind : {"soldiers ", "robot shooters ", "tanks ", "zombies "}) {
        const size_t k = summary.find(kind);
        ASSERT_NE(k, std::string::npos) << kind << summary;
        kinds += std::stoi(summary.substr(k + std::string(kind).size()));
    }
    const size_t total = summary.find("kills ");
    ASSERT_NE(total, std::string::npos) << summary;
    EXPECT_EQ(std::stoi(summary.substr(total + 6)), kinds) << summary;
}

// Level 14 (a croc level) on seed 1 brings zombies and robot shooters close
// together: the autopilot calls the croc by the BEAST button, fights with the
// croc's own buttons and comes back to the robot by BEAST, and still wins.
TEST(Autopilot, CallsTheBeastForACrowdAndFightsWithItsOwnControls) {
    TempDir dir;
    const std::string record = dir.Path("touches.scn");
    const RunResult r = RunBinary({"--autopilot", "--headless", "--level", "14", "--seed", "1",
                                   "--store", dir.Path("s.txt"), "--record", record});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(SummaryOf(r.out).find("autopilot: level 14 won"), std::string::npos) << r.out;
    std::ifstream in(record);
    int beastPresses = 0, crocHolds = 0, crocBlows = 0;
    const std::string croc = "/Canvas/ControlCanvas/PlayerControls/CrocControls/";
    for (std::string line; std::getline(in, line);) {
        if (line == "press /Canvas/ControlCanvas/TransformButtons/ToBeast") ++beastPresses;
        if (line == "hold " + croc + "Fire" || line == "hold " + croc + "Missile") ++crocHolds;
        if (line == "press " + croc + "Sweep" || line == "press " + croc + "Flame" ||
            line == "press " + croc + "Charge")
            ++crocBlows;
    }
    // In and out again: an even count, at least one spell.
    EXPECT_GE(beastPresses, 2);
    EXPECT_EQ(beastPresses % 2, 0);
    EXPECT_GT(crocHolds, 0);
    EXPECT_GT(crocBlows, 0);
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

}  // namespace
}  // namespace ss::test
