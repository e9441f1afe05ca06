// The real `steelstride` executable, driven from outside as CI and the
// integration tests drive it.
#include <gtest/gtest.h>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

const std::string kRunner = Fixture("content/runner");

// Counts newline characters, so a last line that does not end in one is not counted.
size_t Lines(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

TEST(Executable, BadCommandLinesGetOneLineAndExitCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames (0 or more), got 'ten'"},
        {{"--frames", "-3"}, "got '-3'"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene="}, "--scene needs a value"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--scenario", "x", "--frames", "3"}, "--frames cannot be used with --scenario"},
        {{"--window", "--headless"}, "--window and --headless cannot be used together"},
        {{"--window", "--screenshot", "x.png"}, "it cannot be used with --window"},
        {{"--ads", "sometimes"}, "--ads needs serve, fail or nofill, got 'sometimes'"},
        {{"--platform", "windows"}, "--platform needs desktop, android or ios, got 'windows'"},
        {{"--safe-area", "96,0,96"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM insets in pixels"},
        {{"--safe-area", "96,0,96,40,1"}, "got '96,0,96,40,1'"},
        {{"--safe-area", "-1,0,0,0"}, "got '-1,0,0,0'"},
        {{"--autopilot", "--level", "0"}, "--level needs a whole number from 1 to 20, got '0'"},
        {{"--autopilot", "--level", "21"}, "--level needs a whole number from 1 to 20, got '21'"},
        {{"--autopilot", "--levels", "two"}, "--levels needs a whole number from 1 to 20"},
        {{"--autopilot", "--levels", "2"}, "--levels goes with --autopilot --headless"},
        {{"--level", "3"}, "--level and --levels go with --autopilot"},
        {{"--record", "x.txt", "--scenario", "x"},
         "--record writes down a run of the game; it "
         "cannot be used with --scenario"},
        {{"--record", "x.txt", "--screenshot", "x.png"}, "it cannot be used with --screenshot"},
        {{"--replay", "x.txt", "--record", "y.txt"}, "it cannot be used with --replay"},
        {{"--replay", "x.txt", "--store", "s.txt"},
         "--replay plays the recorded run from its own start; it cannot be used with --store"},
        {{"--replay", "x.txt", "--seed", "4"}, "it cannot be used with --seed"},
        {{"--replay", "x.txt", "--autopilot"}, "it cannot be used with --autopilot"},
        {{"--crash-after-frames", "0"}, "--crash-after-frames needs a whole number of frames"},
        {{"--autopilot", "--scenario", "x"}, "it cannot be used with --scenario"},
        {{"--autopilot", "--frames", "9"}, "it cannot be used with --frames"},
        {{"--monkey", "0"}, "--monkey needs seconds of play, more than 0 and at most 86400"},
        {{"--monkey", "1e9"}, "got '1e9'"},
        {{"--monkey", "nan"}, "got 'nan'"},
        {{"--monkey", "5", "--scenario", "x"}, "it cannot be used with --scenario"},
        {{"--monkey", "5", "--frames", "3"}, "it cannot be used with --frames"},
        {{"--monkey", "5", "--autopilot"}, "it cannot be used with --autopilot"},
        {{"--fps=on"}, "--fps takes no value"},
        {{"--fps", "--headless"},
         "--fps counts a played window's frames; it cannot be used with --headless"},
        {{"--scenario", "x", "--window", "--fps"}, "it cannot be used with --scenario"},
        {{"--fps", "--screenshot", "x.png"}, "it cannot be used with --screenshot"},
        {{"--fps", "--monkey", "5"}, "it cannot be used with --monkey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RunResult r = RunBinary(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(Executable, HelpListsEveryOption) {
    RunResult r = RunBinary({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--headless", "--window", "--scene", "--frames", "--seed", "--store", "--content",
          "--scenario", "--ads", "--platform", "--autopilot", "--safe-area", "--level", "--levels",
          "--record", "--replay", "--help"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(Executable, RunsHeadlessForTheFramesAskedAndStartsAtBuildPositionZero) {
    // Position 0 of the runner content is the menu, and nothing there loads
    // another scene: a plain run ends where it started.
    RunResult r = RunBinary({"--headless", "--frames", "30", "--content", kRunner});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(
        (r.out + r.err).find("headless run: 30 frames, ended in scene 'Menu' (build position 0)"),
        std::string::npos)
        << r.out << r.err;
    RunResult field =
        RunBinary({"--headless", "--frames", "2", "--content", kRunner, "--scene", "1"});
    EXPECT_EQ(field.exitCode, 0) << field.err;
    EXPECT_NE((field.out + field.err)
                  .find("headless run: 2 frames, ended in scene 'Field' (build position 1)"),
              std::string::npos)
        << field.out << field.err;
}

TEST(Executable, ABrokenAdsConfigurationStopsTheGameNamingThePlace) {
    RunResult r =
        RunBinary({"--headless", "--frames", "1", "--content", Fixture("content/bad_ads")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ads/ads.json: /accounts/videoGameId: a game identifier of seven decimal "
                         "digits is expected"),
              std::string::npos)
        << r.err;
}

// All cases share one content folder and differ only in the start scene, so a broken scene must
// not stop the others from being reached.
TEST(Executable, EachLoaderErrorIsReportedWithFilePlaceAndExpectation) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // A syntax error is placed by line and column; once the file has parsed, the place is a path
    // into the JSON, so /objects/0/components/0 is the first component of the first object.
    // Missing has position 8, the last of the nine scenes, and its entry in build.json is blamed.
    // 42 is taken as a position, not a name. Adding or reordering scenes in the fixture changes
    // these numbers.
    const Case cases[] = {
        {"BadJson", "scenes/BadJson.json: line 3, column 18: broken JSON"},
        {"UnknownClass",
         "scenes/UnknownClass.json: /objects/0/components/0/type: unknown class 'NoSuchScript'"},
        {"UnknownField",
         "scenes/UnknownField.json: /objects/0/components/0/distanse: FollowCamera has no field "
         "'distanse'"},
        {"WrongType",
         "scenes/WrongType.json: /objects/0/components/0/distance: FollowCamera.distance (float): "
         "expected a number, found string \"far\""},
        {"NoTarget",
         "scenes/NoTarget.json: /objects/0/components/0/target: FollowCamera.target: reference "
         "'/Player' leads nowhere: the scene has no root object 'Player'"},
        {"Loop",
         "scenes/Loop.json: /templates/Nest/children/0/$template: template 'Nest' includes itself: "
         "Nest -> Nest"},
        {"Missing", "build.json: /scenes/8: cannot read"},
        {"Nowhere", "cannot load scene 'Nowhere': it is not in the build list (Menu, Field,"},
        {"42", "cannot load build position 42: the build list has 9 scenes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        RunResult r =
            RunBinary({"--headless", "--frames", "1", "--content", kRunner, "--scene", c.scene});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Executable, ABrokenOrMissingContentFolderIsRefused) {
    TempDir dir;
    // Path only builds the name and creates nothing, so this folder does not exist.
    RunResult none = RunBinary({"--headless", "--frames", "1", "--content", dir.Path("nothing")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("does not exist"), std::string::npos) << none.err;
    dir.Write("c/build.json", R"({"scenes": [)");
    RunResult broken = RunBinary({"--headless", "--frames", "1", "--content", dir.Path("c")});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("build.json: line 1"), std::string::npos) << broken.err;
}

TEST(Executable, AScenarioDrivesRealWidgetsAndKitsAndReportsFailures) {
    TempDir dir;
    const std::string script = dir.Write("menu.scenario", R"(# the menu's buttons
load Menu
expect active /Canvas/Panel
hold /Canvas/"Play Button"
expect active /Canvas/Held
expect "/Canvas/Play Button:Button.pressed" == true
release /Canvas/"Play Button"
expect inactive /Canvas/Held
press /Canvas/Locked
expect active /Canvas/Panel        # not interactable: nothing happens
press /Canvas/"Play Button"
expect inactive /Canvas/Panel
press /Canvas/Hidden
load 1
expect scene Field
expect count Marker == 2
expect FollowCamera.target == /Player
expect FollowCamera.target.localPosition == [1, 0, 2]
set FollowCamera.distance 8.5
expect FollowCamera.distance == 8.5
call /Enemies/E1:MiniMapMarker.Hide
expect /Enemies/E1:MiniMapMarker.hidden == true
expect /Enemies/E2:MiniMapMarker.hidden == true
wait 0.5
expect timescale == 1
)");
    RunResult r = RunBinary({"--scenario", script, "--content", kRunner});
    // Two lines are meant to fail, the press on an inactive object and the check of E2. The second
    // also shows that hiding E1's marker left E2's alone.
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("menu.scenario:13: press /Canvas/Hidden: /Canvas/Hidden is not active"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("menu.scenario:23: expect /Enemies/E2:MiniMapMarker.hidden == true: "
                         "found false"),
              std::string::npos)
        << r.err;
    // The text has 25 lines and the comment is not counted, which leaves 24. The total includes
    // the lines after each failure.
    EXPECT_NE(r.out.find("24 lines, 2 failed"), std::string::npos) << r.out;
}

TEST(Executable, AScenarioThatCannotBeParsedExitsTwoBeforeRunning) {
    TempDir dir;
    const std::string script = dir.Write("bad.scenario", "load Menu\nexpect scene\nfly away\n");
    RunResult r = RunBinary({"--scenario", script, "--content", kRunner});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.scenario:2: expect scene: expected: expect scene NAME"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("bad.scenario:3: fly away: unknown command 'fly'"), std::string::npos);
    // The closing summary contains "lines,", so its absence shows that the run never started.
    EXPECT_EQ(r.out.find("lines,"), std::string::npos) << "nothing ran";
    // An unreadable script also gives 2, unlike a missing content folder, which gives 1.
    RunResult missing = RunBinary({"--scenario", dir.Path("none.scenario"), "--content", kRunner});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the scenario"), std::string::npos);
}

TEST(Executable, SettingsWrittenByOneRunAreReadByTheNext) {
    TempDir dir;
    const std::string store = dir.Path("settings.txt");
    const std::string write = dir.Write("w.scenario", "store UnlockedLevels 5\n");
    const std::string read =
        dir.Write("r.scenario", "expect store UnlockedLevels == 5\nprint store UnlockedLevels\n");
    // An assertion, because the second run would prove nothing if the write had failed.
    ASSERT_EQ(RunBinary({"--scenario", write, "--store", store, "--content", kRunner}).exitCode, 0);
    // This is a new process, so the value can only have come from the store file.
    RunResult r = RunBinary({"--scenario", read, "--store", store, "--content", kRunner});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("store UnlockedLevels = 5"), std::string::npos);
}

}  // namespace
}  // namespace ss::test
