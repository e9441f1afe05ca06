// The hit glow as the player sees it: the same frame of a level drawn with
// and without a hit on the player. The middle of the screen, where the
// enemies are, is the same picture; only the edges turn red. Needs a
// display: run under xvfb-run -a (skipped, saying so, where no window can
// be opened at all).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/render/image.h"
#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

struct Region {
    int x0, y0, x1, y1;
};

// Mean red minus the mean of green and blue over a region.
double Redness(const Bitmap& b, Region r) {
    double sum = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const glm::u8vec4 p = b.Pixel(x, y);
            sum += p.r - (p.g + p.b) / 2.0;
        }
    return sum / ((r.x1 - r.x0) * (r.y1 - r.y0));
}

int Differing(const Bitmap& a, const Bitmap& b, Region r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const glm::u8vec4 p = a.Pixel(x, y), q = b.Pixel(x, y);
            n += std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2;
        }
    return n;
}

TEST(HitGlowWindow, AHitReddensTheEdgesAndLeavesTheMiddleAsItWas) {
    TempDir dir;
    std::optional<Bitmap> shots[2];
    for (int hit = 0; hit < 2; ++hit) {
        const std::string file = dir.Path(hit ? "hit.png" : "calm.png");
        const std::string script =
            dir.Write(hit ? "hit.scn" : "calm.scn",
                      std::string("store-clear\nstore CurrentLevel 2\nload GamePlay\nwait 2\n") +
                          (hit ? "call GameManager.ReducePlayerHealth 1\n" : "") +
                          "frames 2\nshot " + file + "\n");
        const RunResult r = RunBinary({"--scenario", script, "--window"});
        if (r.exitCode == 1 &&
            r.err.find("cannot show the scenario in a window") != std::string::npos)
            GTEST_SKIP() << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        std::string error;
        shots[hit] = LoadImageFile(file, &error);
        ASSERT_TRUE(shots[hit]) << error;
        ASSERT_EQ(shots[hit]->width, 1280);
    }
    const Bitmap& calm = *shots[0];
    const Bitmap& hit = *shots[1];
    // The middle half of the screen, both ways: untouched by the glow.
    const Region middle{320, 180, 960, 540};
    EXPECT_EQ(Differing(calm, hit, middle), 0) << "the glow reached the middle";
    // Each edge band turns clearly redder.
    for (Region edge : {Region{0, 200, 30, 520}, Region{1250, 200, 1280, 520},
                        Region{300, 0, 980, 20}, Region{300, 700, 980, 720}}) {
        SCOPED_TRACE(testing::Message() << edge.x0 << "," << edge.y0);
        EXPECT_GT(Redness(hit, edge), Redness(calm, edge) + 40.0);
    }
}

}  // namespace
}  // namespace ss::test
