#include "engine/physics/bullet_alloc_counter.h"

#include "engine/physics/bullet_heap.h"

namespace ss {

BulletAllocCounter::BulletAllocCounter() {
    BulletHeap::Install();
    start_ = BulletHeap::requests();
}

uint64_t BulletAllocCounter::allocations() const {
    return BulletHeap::requests() - start_;
}

void BulletAllocCounter::Reset() {
    start_ = BulletHeap::requests();
}

}  // namespace ss
