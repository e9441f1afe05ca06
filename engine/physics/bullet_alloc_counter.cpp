#include "engine/physics/bullet_alloc_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace ss {

namespace {

std::atomic<uint64_t> gCount{0};

void* CountingAlloc(size_t size) {
    gCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void PlainFree(void* block) {
    std::free(block);
}

}  // namespace

// Bullet's default hook is malloc/free too, so blocks allocated before or
// after the counter are freed correctly either way.
BulletAllocCounter::BulletAllocCounter() {
    gCount = 0;
    btAlignedAllocSetCustom(CountingAlloc, PlainFree);
}

BulletAllocCounter::~BulletAllocCounter() {
    btAlignedAllocSetCustom(std::malloc, std::free);
}

uint64_t BulletAllocCounter::allocations() const {
    return gCount.load();
}
void BulletAllocCounter::Reset() {
    gCount = 0;
}

}  // namespace ss
