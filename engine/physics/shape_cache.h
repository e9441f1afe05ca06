#pragma once
// Bullet shapes, made once per distinct size and shared by every collider of
// that size: spawning a projectile reuses its shape instead of allocating.
// The cache lives as long as its world (one scene).
#include <map>
#include <memory>
#include <tuple>

#include "engine/physics/physics_types.h"

class btCollisionShape;

namespace ss {

class ShapeCache {
  public:
    ShapeCache();
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Null for a shape Bullet cannot represent (non-positive sizes, no mesh).
    btCollisionShape* Get(const ShapeDesc& desc);
    size_t size() const { return shapes_.size(); }

  private:
    using Key = std::tuple<int, float, float, float, const void*>;
    struct Entry {
        std::unique_ptr<btCollisionShape> owned;  // null when the mesh owns it
        btCollisionShape* shape = nullptr;
    };
    std::map<Key, Entry> shapes_;
    // Meshes stay alive while a shape made from them is cached.
    std::map<const void*, std::shared_ptr<const TriangleMesh>> meshes_;
};

}  // namespace ss
