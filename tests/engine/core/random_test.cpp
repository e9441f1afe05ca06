/*
 * Checks that the generator repeats for equal seeds and that its integer, float and circle draws
 * respect their limits.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace ss {
namespace {

TEST(Random, SameSeedSameSequenceDifferentSeedDifferentSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // Collected over 100 draws, because two different sequences may still agree at single
        // positions.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random r(7);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 1}, Case{0, 6}, Case{-3, 3}, Case{1, 19}, Case{5, 5}, Case{5, 2}}) {
        std::vector<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            // An empty or reversed range returns min: {5, 2} gives 5.
            if (c.max <= c.min) {
                EXPECT_EQ(v, c.min);
                continue;
            }
            EXPECT_GE(v, c.min);
            EXPECT_LT(v, c.max);
            if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
        }
        // With at most 18 values and 2000 draws, missing one is practically impossible.
        if (c.max > c.min) EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min;
    }
    for (int i = 0; i < 2000; ++i) {
        const float f = r.Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        // Here max itself is accepted, unlike in the integer form.
        EXPECT_LE(f, 3.0f);
        const glm::vec2 p = r.InsideUnitCircle();
        EXPECT_LE(glm::dot(p, p), 1.0f);
    }
}

}  // namespace
}  // namespace ss
