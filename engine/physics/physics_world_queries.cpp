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

// Whether a query with these options looks at the object at all.
bool Considered(const ProxyInfo* info, const QueryOptions& options) {
    if (!info || !info->live) return false;
    if (info->trigger && !options.includeTriggers) return false;
    if (options.staticOnly && !info->immobile()) return false;
    return options.ignoreBody.IsNone() || info->body != options.ignoreBody.index;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    const QueryOptions* options = nullptr;
    btVector3 normal{0, 0, 0};
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Considered(InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)),
                          *options);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    const QueryOptions* options = nullptr;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Considered(InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)),
                          *options);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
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

bool PhysicsWorld::SphereCast(glm::vec3 from, glm::vec3 to, float radius, RayHit& hit,
                              const QueryOptions& options) {
    Flush();
    if (!(radius > 0.0f)) return Raycast(from, to, hit, options);
    const btVector3 a = bt::ToBt(from), b = bt::ToBt(to);

    // A sweep does not see what the sphere starts inside, so look there first.
    auto& dbvt = static_cast<btDbvtBroadphase&>(*broadphase_);
    const btDbvtVolume volume = btDbvtVolume::FromCR(a, radius);
    scratch_->found.clear();
    LeafCollector collector;
    collector.found = &scratch_->found;
    for (btDbvt& set : dbvt.m_sets) {
        set.collideTVNoStackAlloc(set.m_root, volume, scratch_->stack, collector);
    }
    ColliderId touching;
    uint32_t touchingBody = 0;
    for (const btCollisionObject* object : scratch_->found) {
        const ProxyInfo* info = InfoOf(object);
        if (!Considered(info, options)) continue;
        const btTransform& pose = object->getWorldTransform();
        if (info->collider != UINT32_MAX) {
            if (SphereTouchesShape(*object->getCollisionShape(), pose, a, radius) &&
                (touching.IsNone() || info->collider < touching.index)) {
                touching = ColliderIdOf(info->collider);
                touchingBody = info->body;
            }
            continue;
        }
        for (uint32_t slot : bodies_[info->body].children) {
            const ColliderRecord& cr = colliders_[slot];
            const btTransform childPose = pose * bt::ToBt(cr.desc.center, cr.desc.rotation);
            if (SphereTouchesShape(*cr.shape, childPose, a, radius) &&
                (touching.IsNone() || slot < touching.index)) {
                touching = ColliderIdOf(slot);
                touchingBody = info->body;
            }
        }
    }
    if (!touching.IsNone()) {
        hit.collider = touching;
        hit.body = IdOf(touchingBody);
        hit.userId = colliders_[touching.index].desc.userId;
        hit.fraction = 0.0f;
        hit.point = from;
        hit.normal = glm::vec3(0.0f);
        return true;
    }

    if ((b - a).length2() < 1e-12f) return false;
    const btSphereShape sphere(radius);
    ClosestSweep sweep;
    sweep.options = &options;
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), a),
                            btTransform(btQuaternion::getIdentity(), b), sweep);
    if (!sweep.hasHit() || !sweep.object) return false;
    const ProxyInfo* info = InfoOf(sweep.object);
    const bool compoundChild = info->collider == UINT32_MAX && !bodies_[info->body].directShape;
    const ColliderId collider = Resolve(sweep.object, compoundChild ? sweep.child : 0);
    if (collider.IsNone()) return false;
    hit.collider = collider;
    hit.body = IdOf(info->body);
    hit.userId = colliders_[collider.index].desc.userId;
    hit.fraction = sweep.m_closestHitFraction;
    hit.point = bt::ToGlm(a.lerp(b, sweep.m_closestHitFraction));
    hit.normal = sweep.normal.length2() > 0 ? bt::ToGlm(sweep.normal.normalized()) : glm::vec3(0);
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
