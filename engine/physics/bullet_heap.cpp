#include "engine/physics/bullet_heap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace ss {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr int kMinShift = 4;  // 16-byte blocks: Bullet aligns inside them itself
constexpr int kClasses = 13;  // 16 B .. 64 KiB
constexpr int kMaxSlabs = 8192;
constexpr size_t kMinSlab = size_t{64} << 10;

struct Slab {
    uintptr_t begin = 0, end = 0;
    int sizeClass = 0;
};

// Trivially destructible, so Bullet objects freed during the program's
// exit still find it.
struct Heap {
    std::atomic_flag busy;
    void* freeList[kClasses] = {};
    char* cursor[kClasses] = {};
    char* limit[kClasses] = {};
    Slab slabs[kMaxSlabs];  // sorted by address
    int slabCount = 0;
    std::atomic<uint64_t> requests{0};
    std::atomic<uint64_t> fresh{0};
};

Heap& TheHeap() {
    static Heap heap;
    return heap;
}

class Hold {
  public:
    explicit Hold(Heap& heap) : heap_(heap) {
        while (heap_.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Hold() { heap_.busy.clear(std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    Heap& heap_;
};

void* Fresh(Heap& heap, size_t size) {
    heap.fresh.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// A new slab for one size class; false when the table is full or malloc fails.
bool AddSlab(Heap& heap, int sizeClass) {
    if (heap.slabCount == kMaxSlabs) return false;
    const size_t block = size_t{1} << (sizeClass + kMinShift);
    const size_t bytes = std::max(block * 8, kMinSlab);
    char* memory = static_cast<char*>(Fresh(heap, bytes));
    if (!memory) return false;
    const Slab slab{reinterpret_cast<uintptr_t>(memory),
                    reinterpret_cast<uintptr_t>(memory) + bytes, sizeClass};
    Slab* end = heap.slabs + heap.slabCount;
    Slab* at = std::upper_bound(heap.slabs, end, slab.begin,
                                [](uintptr_t p, const Slab& s) { return p < s.begin; });
    std::move_backward(at, end, end + 1);
    *at = slab;
    ++heap.slabCount;
    heap.cursor[sizeClass] = memory;
    heap.limit[sizeClass] = memory + bytes;
    return true;
}

void* Allocate(size_t size) {
    Heap& heap = TheHeap();
    heap.requests.fetch_add(1, std::memory_order_relaxed);
    if (!kPooled) return Fresh(heap, size);
    const size_t n = std::max(size, size_t{1} << kMinShift);
    const int sizeClass = static_cast<int>(std::bit_width(n - 1)) - kMinShift;
    if (sizeClass >= kClasses) return Fresh(heap, size);
    Hold hold(heap);
    if (void* block = heap.freeList[sizeClass]) {
        heap.freeList[sizeClass] = *static_cast<void**>(block);
        return block;
    }
    const size_t block = size_t{1} << (sizeClass + kMinShift);
    if (static_cast<size_t>(heap.limit[sizeClass] - heap.cursor[sizeClass]) < block &&
        !AddSlab(heap, sizeClass)) {
        return Fresh(heap, size);
    }
    void* out = heap.cursor[sizeClass];
    heap.cursor[sizeClass] += block;
    return out;
}

void Release(void* block) {
    if (!block) return;
    if (kPooled) {
        Heap& heap = TheHeap();
        Hold hold(heap);
        const uintptr_t p = reinterpret_cast<uintptr_t>(block);
        const Slab* begin = heap.slabs;
        const Slab* end = begin + heap.slabCount;
        const Slab* after =
            std::upper_bound(begin, end, p, [](uintptr_t q, const Slab& s) { return q < s.begin; });
        if (after != begin && p < (after - 1)->end) {
            const int sizeClass = (after - 1)->sizeClass;
            *static_cast<void**>(block) = heap.freeList[sizeClass];
            heap.freeList[sizeClass] = block;
            return;
        }
    }
    std::free(block);  // a large block, or one taken before the hook
}

}  // namespace

void BulletHeap::Install() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Release); });
}

uint64_t BulletHeap::requests() {
    return TheHeap().requests.load(std::memory_order_relaxed);
}

uint64_t BulletHeap::freshBlocks() {
    return TheHeap().fresh.load(std::memory_order_relaxed);
}

bool BulletHeap::pooled() {
    return kPooled;
}

}  // namespace ss
