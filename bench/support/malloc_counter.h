#pragma once
// Counts every heap allocation of this program at the C library's door:
// malloc, calloc, realloc and the aligned forms, so Bullet's aligned
// allocator, Detour's and Recast's allocators and every C++ operator new are
// counted alike. Include in exactly one .cpp of a benchmark program, and not
// with alloc_counter.h (its operator new calls malloc, counted here anyway).
#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace ss::bench {
inline std::atomic<long long> gMallocs{0};
inline long long Mallocs() {
    return gMallocs.load(std::memory_order_relaxed);
}
}  // namespace ss::bench

extern "C" {
void* malloc(size_t n) {
    ss::bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    ss::bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
    ss::bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    ss::bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    ss::bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    ss::bench::gMallocs.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}
