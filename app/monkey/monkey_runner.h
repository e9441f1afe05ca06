#pragma once
// --monkey SECONDS: plays headless at the fixed frame time for that long with
// seeded random input (MonkeyHands), counting error lines as they are logged,
// and reports where it went, the memory it held over time and the world
// hash at the end. Exits 1 if anything was logged as an error.
#include <cstdint>

#include "app/frontend.h"

namespace ss::app {

class MonkeyRunner final : public Frontend {
  public:
    MonkeyRunner(double seconds, uint64_t seed) : seconds_(seconds), seed_(seed) {}
    int Run(Application& app) override;

  private:
    double seconds_;
    uint64_t seed_;
};

}  // namespace ss::app
