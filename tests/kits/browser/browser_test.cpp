// The platform browser: which addresses are opened, what headless and window
// modes do with them, and the platform test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "kits/browser/browser.h"
#include "kits/browser/system_opener.h"

namespace ss::test {
namespace {

namespace fs = std::filesystem;

// CheckAddress returns the reason for a refusal, or an empty string for an address it accepts. The
// comparison is exact, so a reworded message has to be changed here and in the log test below.
TEST(Browser, OpensOnlyWebAddressesWithAHost) {
    struct Case {
        const char* url;
        const char* problem;  // empty: accepted
    };
    for (const Case& c : {
             Case{"https://play.google.com/store/apps/details?id=com.steelstride.game", ""},
             Case{"http://example.com", ""},
             Case{"HTTPS://EXAMPLE.COM/A", ""},
             Case{"", "the address is empty"},
             Case{"file:///etc/passwd", "only http and https addresses are opened"},
             Case{"/home/player/notes.txt", "only http and https addresses are opened"},
             Case{"--help", "only http and https addresses are opened"},
             Case{"javascript:alert(1)", "only http and https addresses are opened"},
             Case{"https://", "the address names no host"},
             Case{"https:///etc/passwd", "the address names no host"},
             Case{"https://example.com/a b", "the address contains a blank or a control character"},
             Case{"https://example.com/\n--x",
                  "the address contains a blank or a control character"},
         })
        EXPECT_EQ(Browser::CheckAddress(c.url), c.problem) << c.url;
}

TEST(Browser, HeadlessRecordsAndLogsWithoutStartingAnything) {
    Engine engine;
    Browser& browser = Browser::Of(engine);
    EXPECT_EQ(browser.systemOpener(), nullptr);
    // The capture has to exist before the calls whose log lines it is to hold.
    log::Capture capture;
    EXPECT_TRUE(browser.OpenURL("https://example.com/privacy"));
    // A refused address returns false and is left out of opened(), but the log still gives the
    // reason.
    EXPECT_FALSE(browser.OpenURL("ftp://example.com"));
    ASSERT_EQ(browser.opened().size(), 1u);
    EXPECT_EQ(browser.opened()[0], "https://example.com/privacy");
    EXPECT_TRUE(capture.Contains("Browser: open https://example.com/privacy"));
    EXPECT_TRUE(capture.Contains(
        "Browser: not opening 'ftp://example.com': only http and https addresses are opened"));
}

TEST(Browser, OneBrowserPerEngineAcrossSceneLoads) {
    Engine engine;
    Browser& before = Browser::Of(engine);
    before.OpenURL("https://example.com");
    engine.ActivateScene(engine.NewScene("Next"));
    // The browser belongs to the engine, not to a scene, so references to it and its list of
    // opened addresses survive a scene change.
    EXPECT_EQ(&Browser::Of(engine), &before);
    EXPECT_EQ(Browser::Of(engine).opened().size(), 1u);
}

// A folder with a stand-in opener that writes its arguments to a file.
class FakeOpener {
  public:
    // The script writes the number of its arguments and then each one on its own line, which shows
    // whether an address arrived whole. The random number in the folder name keeps simultaneous
    // runs apart.
    FakeOpener() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("steelstride-browser-" + std::to_string(rd()));
        fs::create_directories(dir_);
        program_ = (dir_ / "opener").string();
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is run.
        std::ofstream(program_) << "#!/bin/sh\n"
                                   "printf '%s\\n' \"$#\" \"$@\" > '"
                                << output() << "'\n";
        // A newly written file is not executable, and the opener could not start without this.
        fs::permissions(program_, fs::perms::owner_all);
    }
    ~FakeOpener() {
        // With an error code, a failed removal is not thrown out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& program() const { return program_; }
    std::string output() const { return (dir_ / "args.txt").string(); }
    // Gives an empty string when the opener has written nothing.
    std::string Read() const {
        std::stringstream s;
        s << std::ifstream(output()).rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }

  private:
    fs::path dir_;
    std::string program_;
};

TEST(Browser, WindowModeHandsTheAddressOverAsOneArgumentWithoutAShell) {
    FakeOpener fake;
    Engine engine;
    Browser& browser = Browser::Of(engine);
    browser.UseSystemOpener(fake.program());
    // Shell syntax in an address stays text.
    const std::string url = "https://example.com/a?b=1&c=`touch${IFS}pwned`;d|e$(id)";
    // A literal blank would be refused by CheckAddress, so the address uses ${IFS}, which a shell
    // would expand to one.
    ASSERT_TRUE(browser.OpenURL(url));
    // The opener runs as a separate process; its output can be read only once it has ended.
    browser.systemOpener()->WaitForAll();
    // One argument, equal to the whole address. A shell would have split it at the semicolon and
    // replaced the backquoted part.
    EXPECT_EQ(fake.Read(), "1\n" + url + "\n");
    // A shell running the touch command would leave the file in its working folder, so both likely
    // places are looked at.
    EXPECT_FALSE(fake.Exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    // Back to recording only: nothing more is started.
    browser.RecordOnly();
    // The earlier output has to go first, or its presence would look like a second start.
    fs::remove(fake.output());
    EXPECT_TRUE(browser.OpenURL("https://example.com/later"));
    EXPECT_FALSE(fake.Exists("args.txt"));
    EXPECT_EQ(browser.opened().size(), 2u);
}

TEST(Browser, AnOpenerThatCannotStartIsLoggedAndTheAddressStillRecorded) {
    Engine engine;
    Browser& browser = Browser::Of(engine);
    browser.UseSystemOpener("/nonexistent/steelstride-opener");
    log::Capture capture;
    // The result says that the address was accepted, not that a program opened it.
    EXPECT_TRUE(browser.OpenURL("https://example.com"));
    EXPECT_TRUE(capture.Contains("Browser: cannot start '/nonexistent/steelstride-opener'"));
    EXPECT_EQ(browser.opened().size(), 1u);
}

TEST(Browser, PlatformTestTreatsIosLikeAndroid) {
    EXPECT_EQ(BuildPlatform(), DevicePlatform::Desktop);
    Engine engine;
    Browser& browser = Browser::Of(engine);
    EXPECT_EQ(browser.platform(), DevicePlatform::Desktop);
    EXPECT_FALSE(browser.onPhone());
    browser.SetPlatform(DevicePlatform::Android);
    EXPECT_TRUE(browser.onPhone());
    browser.SetPlatform(DevicePlatform::IOS);
    EXPECT_TRUE(browser.onPhone());
}

}  // namespace
}  // namespace ss::test
