/*
 * Hands out Bullet collision shapes and builds each distinct one only once. Get turns the
 * description into a key, returns the stored shape on a match, and otherwise checks the sizes,
 * builds the shape and stores it. Descriptions that fail the checks give null and leave no entry.
 * Returned pointers are borrowed, and callers must not delete them.
 */
#include "engine/physics/shape_cache.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/triangle_mesh.h"

namespace ss {

namespace {
// Bullet's default margin, reduced for small boxes so that the margin never
// eats the whole shape.
constexpr float kBoxMargin = 0.04f;
}  // namespace

ShapeCache::ShapeCache() = default;
ShapeCache::~ShapeCache() = default;

btCollisionShape* ShapeCache::Get(const ShapeDesc& desc) {
    // The leading number separates the kinds, so a sphere and a capsule of equal radius never
    // share an entry. Unused fields get fixed values so that equal shapes have equal keys.
    Key key;
    switch (desc.kind) {
        case ShapeKind::Box:
            key = {0, desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z, nullptr};
            break;
        case ShapeKind::Sphere:
            key = {1, desc.radius, 0.0f, 0.0f, nullptr};
            break;
        case ShapeKind::Capsule:
            key = {2, desc.radius, desc.height, 0.0f, nullptr};
            break;
        case ShapeKind::Mesh:
            key = {3, desc.meshScale.x, desc.meshScale.y, desc.meshScale.z, desc.mesh.get()};
            break;
    }
    if (auto it = shapes_.find(key); it != shapes_.end()) return it->second.shape;

    std::unique_ptr<btCollisionShape> shape;
    switch (desc.kind) {
        case ShapeKind::Box: {
            const glm::vec3 h = desc.halfExtents;
            if (!(h.x > 0 && h.y > 0 && h.z > 0)) return nullptr;
            auto box = std::make_unique<btBoxShape>(bt::ToBt(h));
            // The margin is capped at half the smallest half extent: (1, 1, 0.02) gets 0.01, while
            // a box with all half extents at 0.08 or more keeps 0.04.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
            shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            if (!(desc.radius > 0)) return nullptr;
            shape = std::make_unique<btSphereShape>(desc.radius);
            break;
        case ShapeKind::Capsule: {
            if (!(desc.radius > 0)) return nullptr;
            // Height is end to end; Bullet wants the length of the middle part.
            const float middle = std::max(0.0f, desc.height - 2.0f * desc.radius);
            // Height 2 with radius 0.5 leaves a middle of 1. Height 0.8 is clamped to a middle of
            // 0, which amounts to a sphere.
            shape = std::make_unique<btCapsuleShape>(desc.radius, middle);
            break;
        }
        case ShapeKind::Mesh: {
            if (!desc.mesh || !desc.mesh->bulletShape()) return nullptr;
            const glm::vec3 s = desc.meshScale;
            if (s.x == 0 || s.y == 0 || s.z == 0) return nullptr;
            // Stored shapes refer to the mesh's own Bullet shape and the key holds its address, so
            // the mesh has to outlive the entry.
            meshes_[desc.mesh.get()] = desc.mesh;
            if (s == glm::vec3(1.0f)) {
                // Unscaled: the mesh's own shape, which the mesh owns.
                btCollisionShape* own = desc.mesh->bulletShape();
                // The empty owner keeps the cache from deleting a shape that belongs to the mesh.
                shapes_.emplace(key, Entry{nullptr, own});
                return own;
            }
            shape = std::make_unique<btScaledBvhTriangleMeshShape>(desc.mesh->bulletShape(),
                                                                   bt::ToBt(s));
            break;
        }
    }
    // Taken before the move below, which leaves the local pointer empty.
    btCollisionShape* raw = shape.get();
    shapes_.emplace(key, Entry{std::move(shape), raw});
    return raw;
}

}  // namespace ss
