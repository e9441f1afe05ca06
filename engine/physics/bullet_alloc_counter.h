#pragma once
// Counts the blocks Bullet asks for while it lives, through Bullet's own
// allocator hook (BulletHeap's), whether they come from malloc or from the
// heap's free lists. For tests and benchmarks.
#include <cstdint>

namespace ss {

class BulletAllocCounter {
  public:
    BulletAllocCounter();
    BulletAllocCounter(const BulletAllocCounter&) = delete;
    BulletAllocCounter& operator=(const BulletAllocCounter&) = delete;

    uint64_t allocations() const;
    void Reset();

  private:
    uint64_t start_ = 0;
};

}  // namespace ss
