#pragma once
// Counts Bullet's heap allocations while it lives, through Bullet's own
// allocator hook. For tests and benchmarks: one counter at a time, main
// thread only (Bullet has a single global hook).
#include <cstdint>

namespace ss {

class BulletAllocCounter {
  public:
    BulletAllocCounter();
    ~BulletAllocCounter();
    BulletAllocCounter(const BulletAllocCounter&) = delete;
    BulletAllocCounter& operator=(const BulletAllocCounter&) = delete;

    uint64_t allocations() const;
    void Reset();
};

}  // namespace ss
