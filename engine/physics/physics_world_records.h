#pragma once
// The records behind PhysicsWorld's ids. Private to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_world.h"

namespace ss {

struct PhysicsWorld::ColliderRecord {
    uint32_t generation = 0;
    bool alive = false;
    uint32_t body = UINT32_MAX;
    ColliderDesc desc;
    btCollisionShape* shape = nullptr;  // from the cache
    // Own Bullet object when the collider is a part (see physics_world.h);
    // kept, parked, when the slot is free or the collider is a compound child.
    std::unique_ptr<btCollisionObject> part;
    ProxyInfo* partInfo = nullptr;  // in the world's part infos
    bool partActive = false;
};

struct PhysicsWorld::BodyRecord {
    uint32_t generation = 0;
    bool alive = false;
    bool dirty = false;
    bool isStatic = true;  // fixed for the slot's life: decides rigid body or not
    BodyType type = BodyType::Static;
    bool mover = false;
    float mass = 1.0f;
    bool useGravity = true;
    uint8_t constraints = 0;
    uint64_t userId = 0;
    glm::vec3 position{0.0f};  // pose of static bodies (movable ones read Bullet)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float friction = 0.6f, restitution = 0.0f, linearDamping = 0.0f, angularDamping = 0.05f;

    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<ProxyInfo> info;
    std::vector<uint32_t> colliders;  // collider slots, in creation order
    std::vector<uint32_t> children;   // rigid body's solid colliders; [i] = compound child i
    bool directShape = false;         // the rigid body uses children[0]'s shape as is
    btVector3 recovery{0, 0, 0};      // mover push-out gathered in a step
};

// Here rather than out of line: the contact scan names every pair's bodies
// and colliders by these each step.
inline BodyId PhysicsWorld::IdOf(uint32_t slot) const {
    return BodyId{slot, bodies_[slot].generation};
}
inline ColliderId PhysicsWorld::ColliderIdOf(uint32_t slot) const {
    return ColliderId{slot, colliders_[slot].generation};
}
// The collider an object's contact point or ray hit belongs to: a part is
// one collider; a body's compound names the child it touched.
inline ColliderId PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) const {
    const ProxyInfo* info = InfoOf(object);
    if (info->collider != UINT32_MAX) return ColliderIdOf(info->collider);
    const BodyRecord& b = bodies_[info->body];
    if (b.directShape) return ColliderIdOf(b.children[0]);
    if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size())) return {};
    return ColliderIdOf(b.children[childIndex]);
}

}  // namespace ss
