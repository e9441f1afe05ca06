/*
 * Produces a repeatable number stream: seeding fills the two state words, and the other draws are
 * all built on NextU32, so each call advances the shared state.
 */
#include "engine/core/random.h"

namespace ss {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast, and good enough for gameplay choices.
uint32_t Random::NextU32() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

float Random::Value01() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // For Range(3, 7) the span is 4; a draw of 0x80000000 scales to 2 and returns 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the result unbiased enough for game ranges.
    return minInclusive + static_cast<int>((static_cast<uint64_t>(NextU32()) * span) >> 32);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = static_cast<float>(NextU32()) * (1.0f / 4294967295.0f);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

glm::vec2 Random::InsideUnitCircle() {
    // Corner points of the square are redrawn, so the number of draws varies.
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace ss
