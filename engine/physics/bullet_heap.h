#pragma once
// Bullet's heap. Bullet takes and gives back small blocks whenever two
// objects start or stop meeting: a compound's child algorithms and manifold
// list, a compound pair's cache, and so on. Through Bullet's allocator hook
// those blocks come from free lists of power-of-two sizes that keep what
// Bullet gives back, carved from slabs that are never returned, so a running
// level with bodies meeting and parting all the time reuses blocks instead
// of calling malloc. Large blocks (meshes' trees, big arrays) go straight to
// the C library.
//
// Installed once per process by the first physics world; blocks Bullet took
// before that still go back to the C library. Under AddressSanitizer every
// block goes to the C library, so the sanitizer keeps watching Bullet's use.
#include <cstdint>

namespace ss {

class BulletHeap {
  public:
    static void Install();
    // Blocks Bullet asked for through the hook since it was installed.
    static uint64_t requests();
    // Calls to the C library for them: slabs and large blocks.
    static uint64_t freshBlocks();
    // False under AddressSanitizer, where every block is the C library's.
    static bool pooled();
};

}  // namespace ss
