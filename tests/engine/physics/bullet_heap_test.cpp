// Bullet's heap: blocks handed back serve later requests of their size, never
// overlap while held, keep Bullet's alignment; large blocks pass through.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/bullet_heap.h"

namespace ss {
namespace {

TEST(BulletHeap, BlocksGivenBackServeTheNextRequestsOfTheirSize) {
    BulletHeap::Install();
    struct Case {
        size_t size;
        bool pooled;  // small enough for the free lists
    };
    const Case cases[] = {{1, true},     {24, true},     {100, true},     {4000, true},
                          {60000, true}, {70000, false}, {1 << 20, false}};
    constexpr int kBlocks = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<void*> blocks;
        auto takeAll = [&] {
            for (int i = 0; i < kBlocks; ++i) {
                void* p = btAlignedAlloc(c.size, 16);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
                std::memset(p, i + 1, c.size);
                blocks.push_back(p);
            }
            // Each block still holds its own pattern: none overlaps another.
            for (int i = 0; i < kBlocks; ++i) {
                const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
                EXPECT_EQ(bytes[0], i + 1);
                EXPECT_EQ(bytes[c.size - 1], i + 1);
            }
        };
        auto giveAll = [&] {
            for (void* p : blocks) btAlignedFree(p);
            blocks.clear();
        };
        takeAll();
        giveAll();
        const uint64_t requests = BulletHeap::requests();
        const uint64_t fresh = BulletHeap::freshBlocks();
        takeAll();
        giveAll();
        EXPECT_EQ(BulletHeap::requests() - requests, static_cast<uint64_t>(kBlocks));
        const uint64_t expectedFresh = c.pooled && BulletHeap::pooled() ? 0u : kBlocks;
        EXPECT_EQ(BulletHeap::freshBlocks() - fresh, expectedFresh);
    }
}

}  // namespace
}  // namespace ss
