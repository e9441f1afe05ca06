// PhysicsWorld: ray tests and sphere overlap queries.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_records.h"
#include "engine/physics/physics_world_scratch.h"
#include "engine/physics/sphere_overlap.h"

namespace ss {

namespace {

// Ray callback that ends up with the nearest accepted hit. Options must be set before the ray test
// starts, because the filter below reads it unchecked.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    const QueryOptions* options = nullptr;
    btVector3 normal{0, 0, 0};
    int child = -1;

    // Replaces Bullet's own group and mask test, so this alone decides which objects the ray is
    // tested against. Objects without a ProxyInfo are refused here, which is why Raycast can use
    // the info of a hit without a null check.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ProxyInfo* info = InfoOf(object);
        if (!info || !info->live) return false;
        if (info->trigger && !options->includeTriggers) return false;
        return options->ignoreBody.IsNone() || info->body != options->ignoreBody.index;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Storing the fraction shortens the ray for the rest of the test, so a later result is
        // reported only if it is nearer and may simply overwrite this one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // For a compound Bullet passes the child's index in m_triangleIndex. Simple convex shapes
        // come without shape info and get -1.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Only gathers the objects whose boxes meet the query volume. Filtering and exact shape tests wait
// until the tree walk is over.
struct LeafCollector final : btDbvt::ICollide {
    std::vector<const btCollisionObject*>* found = nullptr;
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 from, glm::vec3 to, RayHit& hit, const QueryOptions& options) {
    Flush();
    ClosestRay ray;
    ray.options = &options;
    const btVector3 a = bt::ToBt(from), b = bt::ToBt(to);
    world_->rayTest(a, b, ray);
    if (!ray.hasHit()) return false;
    const ProxyInfo* info = InfoOf(ray.m_collisionObject);
    // A compound reports the child it hit; every other object is one collider.
    const bool compoundChild = info->collider == UINT32_MAX && !bodies_[info->body].directShape;
    const ColliderId collider = Resolve(ray.m_collisionObject, compoundChild ? ray.child : 0);
    // The hit is written only from here on, so a false return leaves the caller's struct as it
    // was.
    if (collider.IsNone()) return false;
    hit.collider = collider;
    hit.body = IdOf(info->body);
    hit.userId = colliders_[collider.index].desc.userId;
    hit.fraction = ray.m_closestHitFraction;
    // A ray from (0,0,0) to (10,0,0) with fraction 0.25 gives the point (2.5,0,0).
    hit.point = bt::ToGlm(a.lerp(b, ray.m_closestHitFraction));
    hit.normal = bt::ToGlm(ray.normal.normalized());
    return true;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<OverlapHit>& out,
                                 bool includeTriggers) {
    Flush();
    out.clear();
    // Written as a negation so that NaN is refused along with negative radii. A radius of zero
    // passes and tests a single point.
    if (!(radius >= 0)) return;
    const btVector3 c = bt::ToBt(center);
    auto& dbvt = static_cast<btDbvtBroadphase&>(*broadphase_);
    // This is the cube around the sphere, so its corners reach beyond the radius and each
    // candidate still needs the exact test below.
    const btDbvtVolume volume = btDbvtVolume::FromCR(c, radius);
    scratch_->found.clear();
    LeafCollector collector;
    collector.found = &scratch_->found;
    // Bullet's broadphase keeps moving and resting proxies in two separate trees, and both have to
    // be searched.
    for (btDbvt& set : dbvt.m_sets) {
        set.collideTVNoStackAlloc(set.m_root, volume, scratch_->stack, collector);
    }
    for (const btCollisionObject* object : scratch_->found) {
        const ProxyInfo* info = InfoOf(object);
        if (!info || !info->live) continue;
        if (info->trigger && !includeTriggers) continue;
        const btTransform& pose = object->getWorldTransform();
        if (info->collider != UINT32_MAX) {
            if (SphereTouchesShape(*object->getCollisionShape(), pose, c, radius)) {
                const ColliderRecord& cr = colliders_[info->collider];
                out.push_back({ColliderIdOf(info->collider), IdOf(info->body), cr.desc.userId});
            }
            continue;
        }
        // The object stands for a whole body, so its children are tested one by one, each at the
        // body pose times its local offset. One body can therefore add several hits.
        const BodyRecord& b = bodies_[info->body];
        for (uint32_t slot : b.children) {
            const ColliderRecord& cr = colliders_[slot];
            const btTransform childPose = pose * bt::ToBt(cr.desc.center, cr.desc.rotation);
            if (SphereTouchesShape(*cr.shape, childPose, c, radius)) {
                out.push_back({ColliderIdOf(slot), IdOf(info->body), cr.desc.userId});
            }
        }
    }
    // The trees return objects in an order that depends on their layout. Sorting by collider id
    // makes the result independent of it.
    std::sort(out.begin(), out.end(),
              [](const OverlapHit& x, const OverlapHit& y) { return x.collider < y.collider; });
}

}  // namespace ss
