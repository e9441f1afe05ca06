// The house ads as a player sees them in the window: the game's banner at
// the top centre of the main menu, and a full-screen interstitial over level
// select with the game dimmed under it. Needs a display: run under
// xvfb-run -a (skipped, saying so, where no window can be opened at all).
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/image.h"
#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

bool Near(glm::u8vec4 p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

std::string Describe(glm::u8vec4 p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

TEST(AdsWindow, TheBannerSitsAtTheTopCentreAndAnInterstitialCoversTheGameUntilClosed) {
    TempDir dir;
    const std::string menu = dir.Path("menu.png");
    const std::string ad = dir.Path("ad.png");
    const std::string closed = dir.Path("closed.png");
    const std::string script =
        dir.Write("s.scn",
                  "store-clear\n"
                  "load 0\n"
                  "wait 1.1\n"
                  "press /FullScreenAd/Card/Close\n"
                  "wait 5.5\n"
                  "press /Canvas/Dialog/\"Yes Button\"\n"
                  "frames 5\n"
                  "expect scene MainMenu\n"
                  "shot " +
                      menu +
                      "\n"
                      "press /Canvas/Play\n"
                      "frames 2\n"
                      "expect /FullScreenAd:AdSurface.format == \"interstitial\"\n"
                      "shot " +
                      ad +
                      "\n"
                      "press /FullScreenAd/Card/Close\n"
                      "wait 1.5\n"
                      "expect scene LevelSelection\n"
                      "shot " +
                      closed + "\n");
    const RunResult r = RunBinary({"--scenario", script, "--window", "--platform", "android"});
    if (r.exitCode == 1 && r.err.find("cannot show the scenario in a window") != std::string::npos)
        GTEST_SKIP() << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    std::string error;
    std::optional<Bitmap> m = LoadImageFile(menu, &error);
    ASSERT_TRUE(m) << error;
    // The first banner house ad ("Twenty levels to clear", #1E4D7A) fills
    // 320 x 50 at the top centre: x 480 to 800, y 0 to 50.
    for (glm::ivec2 in : {glm::ivec2(540, 47), glm::ivec2(797, 47), glm::ivec2(640, 2)})
        EXPECT_TRUE(Near(m->Pixel(in.x, in.y), 0x1E, 0x4D, 0x7A))
            << in.x << "," << in.y << ": " << Describe(m->Pixel(in.x, in.y));
    for (glm::ivec2 out : {glm::ivec2(476, 25), glm::ivec2(804, 25), glm::ivec2(640, 54)})
        EXPECT_FALSE(Near(m->Pixel(out.x, out.y), 0x1E, 0x4D, 0x7A))
            << out.x << "," << out.y << ": " << Describe(m->Pixel(out.x, out.y));

    std::optional<Bitmap> a = LoadImageFile(ad, &error);
    ASSERT_TRUE(a) << error;
    // A 860 x 500 card in the middle, in its house ad's colour, its close
    // button white in the top-right corner, the screen around it shaded.
    const glm::u8vec4 card = a->Pixel(220, 600);
    EXPECT_TRUE(Near(a->Pixel(1060, 600), card.r, card.g, card.b, 2)) << Describe(card);
    EXPECT_TRUE(Near(a->Pixel(1024, 130), 0xF2, 0xF2, 0xF2)) << Describe(a->Pixel(1024, 130));
    std::optional<Bitmap> c = LoadImageFile(closed, &error);
    ASSERT_TRUE(c) << error;
    const glm::u8vec4 shaded = a->Pixel(100, 650), open = c->Pixel(100, 650);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, open.r + open.g + open.b)
        << "shaded " << Describe(shaded) << ", open " << Describe(open);
    EXPECT_FALSE(Near(c->Pixel(220, 600), card.r, card.g, card.b, 2)) << "the card is gone";
}

}  // namespace
}  // namespace ss::test
