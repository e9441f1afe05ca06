#pragma once
// The game's one random source. Seeded, and the same numbers on every
// platform and standard library (no std distributions), so a headless run
// with a given seed repeats exactly.
#include <cstdint>
#include <glm/glm.hpp>

namespace ss {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // [0, 1)
    float Value01();
    // Integers in [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Floats in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A point inside the unit circle, uniformly.
    glm::vec2 InsideUnitCircle();

  private:
    uint64_t state_[2];
};

}  // namespace ss
