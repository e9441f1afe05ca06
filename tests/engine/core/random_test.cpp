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

// Numbers worked out by hand from the generator's definition (SplitMix64
// seeding, xorshift128+, the high 32 bits): a changed constant, shift or
// seeding step changes every seeded run of the game, and this says so.
TEST(Random, KnownAnswersForSeeds1And42) {
    struct Case {
        uint64_t seed;
        uint32_t first[5];
    };
    for (const Case& c :
         {Case{1, {2559615116u, 2443280914u, 3555056611u, 1532080945u, 3125919927u}},
          Case{42, {2938066684u, 3175706369u, 2357928561u, 1412972586u, 918355662u}}}) {
        Random r(c.seed);
        for (uint32_t expected : c.first) EXPECT_EQ(r.NextU32(), expected) << "seed " << c.seed;
    }
    // Range is a multiply-shift of the same numbers: level index draws of seed 1.
    Random r(1);
    for (int expected : {11, 11, 16, 7, 14, 19, 12, 2}) EXPECT_EQ(r.Range(0, 20), expected);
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
            if (c.max <= c.min) {
                EXPECT_EQ(v, c.min);
                continue;
            }
            EXPECT_GE(v, c.min);
            EXPECT_LT(v, c.max);
            if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
        }
        if (c.max > c.min) {
            EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float f = r.Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const glm::vec2 p = r.InsideUnitCircle();
        EXPECT_LE(glm::dot(p, p), 1.0f);
    }
}

}  // namespace
}  // namespace ss
