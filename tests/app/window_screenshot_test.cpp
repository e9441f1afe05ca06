// `steelstride --screenshot`: the real executable draws a city scene and the
// gameplay scene into a PNG, and the picture shows the city, the robot and the
// interface where they should be. Needs a display: run under xvfb-run -a.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <optional>
#include <set>

#include "engine/render/image.h"
#include "engine/store/settings_format.h"
#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

// Unsets an environment variable for the life of the object.
class WithoutEnv {
  public:
    explicit WithoutEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~WithoutEnv() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

struct Region {
    int x0, y0, x1, y1;
};

int Count(const Bitmap& b, Region r, bool (*test)(glm::u8vec4)) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += test(b.Pixel(x, y));
    return n;
}
int Area(Region r) {
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}
int DistinctColours(const Bitmap& b) {
    std::set<uint32_t> seen;
    for (int y = 0; y < b.height; y += 3)
        for (int x = 0; x < b.width; x += 3) {
            const glm::u8vec4 p = b.Pixel(x, y);
            seen.insert(p.r << 16 | p.g << 8 | p.b);
        }
    return static_cast<int>(seen.size());
}
bool Close(glm::u8vec4 p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

// True when this machine can open no window at all (not even SDL's
// offscreen one): the test is then skipped, saying so.
bool NoWindow(const RunResult& r) {
    return r.exitCode == 1 &&
           (r.err.find("cannot take the screenshot '") != std::string::npos ||
            r.err.find("cannot show the scenario in a window") != std::string::npos);
}

// Takes a screenshot with the real executable; fails the test on any error.
Bitmap Shoot(const TempDir& dir, const std::vector<std::string>& extra, bool* skipped) {
    const std::string file = dir.Path("shot.png");
    std::vector<std::string> args = {"--screenshot", file, "--store", dir.Path("store.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = RunBinary(args);
    *skipped = NoWindow(r);
    if (*skipped) return {};
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    std::optional<Bitmap> picture = LoadImageFile(file, &error);
    EXPECT_TRUE(picture) << error << "\n" << r.err;
    return picture ? *picture : Bitmap{};
}

TEST(WindowScreenshot, TheCityTheRobotAndTheInterfaceShowWhereTheyShould) {
    TempDir dir;
    bool skipped = false;
    const Bitmap b =
        Shoot(dir, {"--content", FixtureWithFonts(dir, "window/city"), "--frames", "30"}, &skipped);
    if (skipped) GTEST_SKIP() << "no window can be opened here; run the tests under xvfb-run -a";
    ASSERT_EQ(b.width, 1280);
    ASSERT_EQ(b.height, 720);
    EXPECT_GT(DistinctColours(b), 300) << "a real picture, not a uniform frame";

    // Sky down the avenue, between the towers.
    EXPECT_TRUE(Close(b.Pixel(640, 100), 0x8F, 0xB8, 0xE0)) << "sky above the avenue";
    // The district on both sides: lit facades, neither sky nor ground.
    auto facade = [](glm::u8vec4 p) {
        return !Close(p, 0x8F, 0xB8, 0xE0, 20) && p.r > 60 && p.g > 60 && p.b > 60;
    };
    for (Region side : {Region{0, 80, 400, 340}, Region{880, 80, 1280, 340}})
        EXPECT_GT(Count(b, side, facade), Area(side) * 6 / 10) << "buildings at " << side.x0;
    // The robot in the middle: its steel-blue body and its orange backpack.
    const Region robot{560, 330, 720, 540};
    const int steel = Count(
        b, robot, [](glm::u8vec4 p) { return p.b > p.r + 50 && p.b > p.g + 20 && p.r < 130; });
    const int orange = Count(
        b, robot, [](glm::u8vec4 p) { return p.r > 200 && p.g > 100 && p.g < 190 && p.b < 80; });
    EXPECT_GT(steel, Area(robot) / 5);
    EXPECT_GT(orange, 500);
    // The interface over it all: the health bar's red fill top left, the
    // points bar's yellow fill top centre, the fire button bottom right and
    // the joystick's ring bottom left.
    EXPECT_TRUE(Close(b.Pixel(100, 38), 0xD0, 0x30, 0x30)) << "health";
    EXPECT_TRUE(Close(b.Pixel(500, 42), 0xE0, 0xB0, 0x20)) << "points";
    const Region fire{1110, 550, 1230, 670};
    EXPECT_GT(Count(b, fire, [](glm::u8vec4 p) { return p.r > 170 && p.g < 110 && p.b < 110; }),
              Area(fire) / 2);
    EXPECT_GT(Count(b, fire, [](glm::u8vec4 p) { return p.r > 240 && p.g > 240 && p.b > 240; }),
              100)
        << "its caption";
    EXPECT_TRUE(Close(b.Pixel(150, 570), 255, 255, 255, 30)) << "the joystick's handle";
}

TEST(WindowScreenshot, TheGameplaySceneDrawsItsInterface) {
    TempDir dir;
    bool skipped = false;
    const Bitmap b = Shoot(dir, {"--scene", "GamePlay", "--frames", "10"}, &skipped);
    if (skipped) GTEST_SKIP() << "no window can be opened here; run the tests under xvfb-run -a";
    ASSERT_EQ(b.width, 1280);
    EXPECT_GT(DistinctColours(b), 20) << "not a uniform frame";
    // Its pause button sits top left under the form marker, clear of the
    // banner ad (dimmed by the opening story's panel): the button's blue
    // behind its grey caption.
    int buttonBlue = 0, caption = 0;
    for (int y = 112; y < 158; ++y)
        for (int x = 22; x < 108; ++x) {
            const glm::u8vec4 p = b.Pixel(x, y);
            buttonBlue += p.b > p.r + 20;
            caption += p.r > 60 && std::abs(p.r - p.b) < 20;
        }
    EXPECT_GT(buttonBlue, 2000);
    EXPECT_GT(caption, 50);
    // Behind the story the robot already stands in the middle of the view
    // (the first level's district comes with the level, once it is confirmed).
    const Region robot{590, 380, 700, 510};
    EXPECT_GT(Count(b, robot, [](glm::u8vec4 p) { return p.r > p.b + 25 && p.r > p.g + 8; }), 300)
        << "the robot's orange backpack";
}

// The real gameplay scene in play: a stored CurrentLevel of 1 plays the
// second level (the harbour district) once its opening story is closed.
// Colours are told apart by their balance, not their values.
// The level in play on phone and window shapes: a scenario in a window of
// each size (--size) past the story, and its shot: the picture has the
// window's size, and the pause button, the joystick and FIRE are drawn in
// their corners where the layout puts them, at the canvas's scale.
TEST(WindowScreenshot, OnEveryShapeTheControlsAreDrawnInTheirCorners) {
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{2400, 1080}, Shape{1024, 768}, Shape{854, 480}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        TempDir dir;
        const std::string shot = dir.Path("shot.png");
        const std::string scenario = dir.Write("shape.scn",
                                               "store CurrentLevel 1\nload GamePlay\nframes 2\n"
                                               "call UIManager.DisableInitialStory\nwait 1\nshot " +
                                                   shot + "\n");
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        const RunResult r = RunBinary({"--scenario", scenario, "--window", "--size", size});
        if (NoWindow(r))
            GTEST_SKIP() << "no window can be opened here; run the tests under xvfb-run -a";
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        std::string error;
        const std::optional<Bitmap> picture = LoadImageFile(shot, &error);
        ASSERT_TRUE(picture) << error;
        const Bitmap& b = *picture;
        ASSERT_EQ(b.width, s.w);
        ASSERT_EQ(b.height, s.h);
        // Canvas units to pixels, as the interface scales its 1280 x 720.
        const float k = std::exp2((std::log2(s.w / 1280.0f) + std::log2(s.h / 720.0f)) / 2);
        // A box given in canvas units from the screen's left or right and
        // top or bottom edge, a little inside, clear of edge smoothing.
        auto box = [&](float near, float far, bool fromRight, float nearY, float farY,
                       bool fromBottom) {
            const int m = int(4 * k);
            const int x0 = int(fromRight ? s.w - far * k : near * k) + m;
            const int x1 = int(fromRight ? s.w - near * k : far * k) - m;
            const int y0 = int(fromBottom ? s.h - farY * k : nearY * k) + m;
            const int y1 = int(fromBottom ? s.h - nearY * k : farY * k) - m;
            return Region{x0, y0, x1, y1};
        };
        const auto blue = [](glm::u8vec4 p) { return p.b > p.r + 30; };
        const Region fire = box(40, 180, true, 40, 180, true);
        EXPECT_GT(Count(b, fire, blue), Area(fire) / 2) << "FIRE bottom right";
        const Region pause = box(20, 110, false, 110, 160, false);
        EXPECT_GT(Count(b, pause, blue), Area(pause) / 2) << "PAUSE top left";
        const Region knob = box(150, 190, false, 150, 190, true);
        EXPECT_GT(Count(b, knob, [](glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; }),
                  Area(knob) / 2)
            << "the joystick's knob bottom left";
    }
}

TEST(WindowScreenshot, InPlayTheGameplaySceneShowsTheCityTheRobotAndTheInterface) {
    TempDir dir;
    // Past the opening story, which holds the level until it is read: two
    // taps on it, as a player's.
    const std::string shot = dir.Path("shot.png");
    const std::string scenario =
        dir.Write("play.scn",
                  "store CurrentLevel 1\nload GamePlay\npress /Canvas/StoryPanel\n"
                  "press /Canvas/StoryPanel\nframes 200\nshot " +
                      shot + "\n");
    const RunResult r = RunBinary({"--scenario", scenario, "--window"});
    if (NoWindow(r))
        GTEST_SKIP() << "no window can be opened here; run the tests under xvfb-run -a";
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::string error;
    const std::optional<Bitmap> picture = LoadImageFile(shot, &error);
    ASSERT_TRUE(picture) << error;
    const Bitmap& b = *picture;
    ASSERT_EQ(b.width, 1280);
    ASSERT_EQ(b.height, 720);
    EXPECT_GT(DistinctColours(b), 300) << "a world behind the interface, not a flat frame";

    // The district above the horizon on both sides: buildings of several
    // colours, not one wall of sky or fog.
    auto colours = [&b](Region r) {
        std::set<uint32_t> seen;
        for (int y = r.y0; y < r.y1; y += 2)
            for (int x = r.x0; x < r.x1; x += 2) {
                const glm::u8vec4 p = b.Pixel(x, y);
                seen.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
            }
        return static_cast<int>(seen.size());
    };
    for (Region side : {Region{0, 200, 420, 280}, Region{940, 120, 1280, 280}})
        EXPECT_GE(colours(side), 6) << "buildings at " << side.x0;
    // The lawn of the plaza the robot starts on, below the interface's
    // joystick and power buttons: green over red and blue.
    const Region lawn{320, 600, 560, 700};
    EXPECT_GT(Count(b, lawn, [](glm::u8vec4 p) { return p.g > p.r + 4 && p.g > p.b; }),
              Area(lawn) * 8 / 10);
    // A road crosses the view at the plaza's far side: grey, darker than the lawn.
    const Region road{0, 295, 560, 315};
    EXPECT_GT(Count(b, road,
                    [](glm::u8vec4 p) {
                        return std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 16 && p.g < 85;
                    }),
              Area(road) * 7 / 10);

    // The robot seen from behind in the middle: its orange backpack and
    // shoulders over a blue body, its dark feet on the lawn.
    const Region robot{575, 420, 705, 620};
    EXPECT_GT(Count(b, robot, [](glm::u8vec4 p) { return p.r > p.b + 25 && p.r > p.g + 8; }), 1500)
        << "orange backpack";
    EXPECT_GT(Count(b, robot, [](glm::u8vec4 p) { return p.b > p.r + 15 && p.b > p.g + 4; }), 3000)
        << "blue armour";
    const Region besideRobot{380, 420, 510, 620};
    EXPECT_EQ(Count(b, besideRobot, [](glm::u8vec4 p) { return p.r > p.b + 25 && p.r > p.g + 8; }),
              0)
        << "nothing orange on the lawn beside it";

    // The interface: the pause button top left and the fire button bottom
    // right, blue; the four power buttons in a row left of FIRE, above the
    // robot's moves, each showing its padlock (locked at level index 1); the
    // story's white text on its card; the minimap top right with the enemies
    // as red dots.
    auto blue = [](glm::u8vec4 p) { return p.b > p.r + 25; };
    for (Region button : {Region{25, 113, 105, 123}, Region{1105, 545, 1235, 580}})
        EXPECT_GT(Count(b, button, blue), Area(button) * 9 / 10)
            << "button at " << button.x0 << "," << button.y0;
    auto padlock = [](glm::u8vec4 p) { return p.g > p.r + 10 && p.g >= p.b; };
    for (int x0 : {720, 820, 920, 1020}) {
        const Region power{x0, 510, x0 + 50, 550};
        EXPECT_GT(Count(b, power, padlock), Area(power) / 2) << "padlock at " << x0;
    }
    // The story's gold title is gone: the level is in play only once it
    // closed. (Below it a teaching prompt's white words may show.)
    const Region story{440, 112, 840, 140};
    EXPECT_LT(Count(b, story, [](glm::u8vec4 p) { return p.r > 200 && p.g > 160 && p.b < 90; }),
              100);
    const Region map{1080, 100, 1260, 280};
    EXPECT_GT(Count(b, map, [](glm::u8vec4 p) { return p.r > p.g + 60 && p.r > p.b + 60; }), 60)
        << "enemy dots on the minimap";
}

TEST(WindowScreenshot, FailuresAreReportedAndExitNonZero) {
    TempDir dir;
    RunResult r = RunBinary({"--screenshot", dir.Path("x.png"), "--headless"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--screenshot draws in a window"), std::string::npos) << r.err;
    r = RunBinary({"--screenshot", dir.Path("no/such/folder/x.png"), "--store",
                   dir.Path("store.txt"), "--frames", "1"});
    // A folder that is not there is a bad path, refused before anything runs.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no/such/folder/x.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ss::test

namespace ss::test {
namespace {

TEST(WindowScreenshot, WithADisplayTheGameRunsInTheWindowAndEndsAfterItsFrames) {
    TempDir dir;
    const RunResult r = RunBinary(
        {"--frames", "5", "--store", dir.Path("store.txt"), "--content", Fixture("window/city")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (r.err.find("headless") != std::string::npos)
        GTEST_SKIP() << "no display here; run the tests under xvfb-run -a";
    EXPECT_NE(r.out.find("GL renderer"), std::string::npos) << r.out << r.err;
}

TEST(WindowScreenshot, WithoutADisplayTheGameRunsHeadlessNotInAnInvisibleWindow) {
    TempDir dir;
    WithoutEnv x("DISPLAY"), wayland("WAYLAND_DISPLAY");
    const RunResult r = RunBinary({"--frames", "3", "--store", dir.Path("store.txt")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ss::test
