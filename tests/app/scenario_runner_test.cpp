// The scenario runner in this process, against fixture scripts that use the
// test's own classes.
#include <gtest/gtest.h>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

// Each test gets a fresh object and so its own folder, removed when the test ends.
class ScenarioRun : public ::testing::Test {
  protected:
    // Writes the script to the same file each time, so a later call replaces the earlier script.
    // The extra options go after the fixed ones.
    RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
        const std::string file = dir.Write("s.scenario", script);
        std::vector<std::string> args = {"--scenario", file, "--content",
                                         Fixture("content/scenario")};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunInProcess(args);
    }
    // Shared by all runs of one test, which lets a settings file pass from one run to the next.
    TempDir dir;
};

TEST_F(ScenarioRun, APassingScriptExitsZero) {
    // A class name without a path means its first active carrier, here "main". Its hits go 0, 1
    // after Hit and 5 after Add 4, while /Second goes from 5 to 15 through the reference. Pause
    // stands last because the time scale stays 0 for whatever follows it.
    RunResult r = Run(R"(# a tour of the commands
load Home
expect scene Home
expect scene 0
expect AxCounter.label == "main"          # the first active carrier in scene order
expect /Second:AxCounter.hits == 5
expect AxCounter.next.hits == 5           # following a reference
expect AxCounter.next.label != "main"
expect AxCounter.panel == /Hud/"Fire Button"
expect AxCounter.speed >= 2
expect AxCounter.speed < 2.5
call AxCounter.Hit
call AxCounter.Add 4
expect AxCounter.hits == 5
call AxCounter.next.Add 10
expect /Second:AxCounter.hits == 15
set AxCounter.offset [1, 2, 3]
expect AxCounter.offset == [1, 2, 3]
set AxCounter.next null
expect AxCounter.next == null
set AxCounter.next /Second
expect AxCounter.next == /Second:AxCounter
expect count Boss == 2
expect count Nobody == 0
expect active /Hud/Plain
expect inactive /Hud/Off
expect inactive /Sleeper
expect /Keeper:GameObject.activeInHierarchy == true
call AxCounter.Half 9
call AxCounter.Say "hello there"
expect log "main says hello there"
store Level 4
expect store Level == 4
expect store Never == 0
store-clear
expect store Level == 0
expect timescale == 1
call AxCounter.Pause
expect timescale == 0
)");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // A call that returns a value prints it: 9 / 2 as a float is 4.5.
    EXPECT_NE(r.out.find("AxCounter.Half -> 4.5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0 failed"), std::string::npos) << r.out;
}

TEST_F(ScenarioRun, FailuresNameTheirLineAndWhatWasFoundAndTheRunGoesOn) {
    RunResult r = Run(R"(load Home
expect AxCounter.hits == 1
expect active /Sleeper
expect Nobody.field == 1
expect /Main:AxCounter.missing == 1
call AxCounter.NoSuchOp
expect AxCounter.label < "x"
press /Hud/Off
press /Hud/Plain
expect log "never said"
expect scene Away
load Nowhere
print AxCounter.hits
)");
    EXPECT_EQ(r.exitCode, 1);
    const char* expected[] = {
        ":2: expect AxCounter.hits == 1: found 0",
        ":3: expect active /Sleeper: found /Sleeper inactive",
        ":4: expect Nobody.field == 1: no class 'Nobody' is registered",
        ":5: expect /Main:AxCounter.missing == 1: AxCounter has no field 'missing'",
        ":6: call AxCounter.NoSuchOp: AxCounter has no operation 'NoSuchOp'",
        ":7: expect AxCounter.label < \"x\": only numbers can be ordered",
        ":8: press /Hud/Off: /Hud/Off is not active",
        ":9: press /Hud/Plain: /Hud/Plain has nothing that takes a pointer",
        ":10: expect log \"never said\": found no such line",
        ":11: expect scene Away: found scene 'Home' (build position 0)",
        ":12: load Nowhere: cannot load scene 'Nowhere': it is not in the build list (Home, Away)",
    };
    for (const char* e : expected)
        EXPECT_NE(r.err.find(e), std::string::npos) << e << "\n" << r.err;
    EXPECT_NE(r.out.find("AxCounter.hits = 0"), std::string::npos) << "lines after failures run";
    // Only the first load and the last print succeed, so 11 of the 13 lines fail.
    EXPECT_NE(r.out.find("13 lines, 11 failed"), std::string::npos) << r.out;
}

TEST_F(ScenarioRun, PressHoldAndReleaseSendPointerEventsInOrder) {
    // The widget appends to its record, so the second expected string begins with the first. A
    // press is down, up and click; hold and release add only down and up. AxCounter.panel refers
    // to the same button.
    RunResult r = Run(R"(load Home
press "/Hud/Fire Button"
expect "/Hud/Fire Button:AxWidget.events" == "down,up,click,"
hold AxCounter.panel
release AxCounter.panel
expect "/Hud/Fire Button:AxWidget.events" == "down,up,click,down,up,"
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ScenarioRun, KeptObjectsAreFoundAfterALoadAndLoadRunsStartBeforeTheNextLine) {
    // The 3 hits go to "main", which leaves with Home. After the second load the plain class name
    // finds the kept object instead, and its hits are still 0.
    RunResult r = Run(R"(load Home
call AxCounter.Add 3
load Away
expect scene Away
expect AxCounter.label == "keeper"
expect /Keeper:AxCounter.hits == 0
expect count Ground == 1
expect count Boss == 0
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ScenarioRun, WaitAdvancesUnscaledTimeEvenWhenPausedAndABackgroundLoadCompletes) {
    // At time scale 0, scaled time would never reach 2 seconds, so the wait has to count unscaled
    // time. The call returns before the load is done, and the routine finishes during the wait. It
    // runs on the keeper because that object survives the change to Away and can still write its
    // log line.
    RunResult r = Run(R"(load Home
call /Keeper:AxCounter.Pause
call /Keeper:AxCounter.LoadLater "Away"
wait 2
expect scene Away
expect log "keeper arrived in Away"
expect timescale == 0
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ScenarioRun, VirtualAxesAndButtonsReachScripts) {
    // fired goes 1, 1, 2. A held button counts once, and letting go and pressing again between two
    // frames counts as a new press although no frame saw the button up.
    RunResult r = Run(R"(load Home
axis Horizontal 0.5
button Fire 1
frames 1
expect AxCounter.axis == 0.5
expect AxCounter.fired == 1
frames 1
expect AxCounter.fired == 1     # down only in the frame it went down
button Fire 0
button Fire 1
frames 1
expect AxCounter.fired == 2
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ScenarioRun, TheSeedMakesRunsRepeat) {
    // The roll is printed because the tests compare output; the three runs differ in nothing but
    // the seed.
    const std::string script = "seed 42\nload Home\ncall AxCounter.Roll\nprint AxCounter.roll\n";
    RunResult a = Run(script);
    RunResult b = Run(script);
    RunResult c = Run("seed 43\nload Home\ncall AxCounter.Roll\nprint AxCounter.roll\n");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // The roll is drawn from about a million values, so two seeds are unlikely to give the same
    // one.
    EXPECT_NE(a.out, c.out);
}

TEST_F(ScenarioRun, ScriptsWithBadLinesAreRefusedBeforeAnythingRuns) {
    const std::string store = dir.Path("settings.txt");
    RunResult r = Run(R"(store Touched 1
load Home
frames many
expect AxCounter.hits === 1
explode now
expect log unquoted
set AxCounter
call "/Hud/Fire Button.Op"
expect store Level == "four"
button Fire 2
press "/Hud/unclosed
tap
ads-stay-up now
)",
                      {"--store", store});
    EXPECT_EQ(r.exitCode, 2);
    const char* expected[] = {
        ":3: frames many: frames takes a whole number",
        ":4: expect AxCounter.hits === 1: '===' is not a comparison",
        ":5: explode now: unknown command 'explode'",
        ":6: expect log unquoted: the text of expect log is written in double quotes",
        ":7: set AxCounter: expected: set TARGET.field VALUE",
        ":8: call \"/Hud/Fire Button.Op\": '/Hud/Fire Button.Op': an object path names its class",
        ":9: expect store Level == \"four\": a stored value is a whole number",
        ":10: button Fire 2: a button is 0 (up) or 1 (down)",
        ":11: press \"/Hud/unclosed: a quote is not closed",
        ":12: tap: expected: tap PATH",
        ":13: ads-stay-up now: expected: ads-stay-up",
    };
    for (const char* e : expected)
        EXPECT_NE(r.err.find(e), std::string::npos) << e << "\n" << r.err;
    EXPECT_FALSE(std::filesystem::exists(store)) << "nothing ran, so nothing was stored";
}

TEST_F(ScenarioRun, AScenarioKeepsSettingsInMemoryUnlessAStoreIsGiven) {
    const std::string store = dir.Path("settings.txt");
    // Asserted, since the next run depends on the 7 written here.
    ASSERT_EQ(Run("store Kept 7\n", {"--store", store}).exitCode, 0);
    EXPECT_EQ(Run("expect store Kept == 7\n", {"--store", store}).exitCode, 0)
        << "the file carries settings from one run to the next";
    // A key that was never stored reads as 0, so this shows that the 7 in the file was not seen.
    EXPECT_EQ(Run("expect store Kept == 0\n").exitCode, 0) << "without --store nothing is read";
}

TEST_F(ScenarioRun, SceneOptionLoadsBeforeTheScript) {
    // The script has no load line, so Away must already be loaded when its first line runs.
    EXPECT_EQ(Run("expect scene Away\n", {"--scene", "Away"}).exitCode, 0);
    EXPECT_EQ(Run("expect scene Untitled\n").exitCode, 0) << "no scene unless one is asked for";
}

}  // namespace
}  // namespace ss::test
