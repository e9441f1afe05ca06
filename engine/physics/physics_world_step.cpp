// PhysicsWorld: the fixed step, contact collection and the state digest.
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstring>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_records.h"

namespace ss {

namespace {

// How deep a character mover may sit in geometry before it is pushed out.
constexpr float kMoverAllowedPenetration = 0.001f;

}  // namespace

// The order matters: Bullet moves the bodies, the parts follow, the contacts are read, and only
// then are movers pushed out, using the recovery that CollectPairs has gathered.
void PhysicsWorld::Step(float dt) {
    Flush();
    // One Bullet step of exactly dt: no substeps, no interpolation.
    world_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    SyncParts();
    CollectPairs();
    RecoverMovers();
}

void PhysicsWorld::SyncParts() {
    // Only the step moves a part's body between placings, and it moves only
    // awake dynamic ones: code's poses (SetPose, MoveKinematic) and the
    // movers' push-out place the parts themselves, and kinematic bodies stay
    // where code put them.
    for (ColliderRecord& c : colliders_) {
        if (!c.partActive) continue;
        const BodyRecord& b = bodies_[c.body];
        if (!b.rigid || b.type != BodyType::Dynamic || !b.rigid->isActive()) continue;
        const btTransform pose =
            b.rigid->getWorldTransform() * bt::ToBt(c.desc.center, c.desc.rotation);
        // A part of a body at rest (a parked car's sensor) keeps its box:
        // the broadphase update is the costly half of this.
        const btTransform& was = c.part->getWorldTransform();
        if (was.getOrigin() == pose.getOrigin() && was.getBasis() == pose.getBasis()) continue;
        c.part->setWorldTransform(pose);
        c.part->setInterpolationWorldTransform(pose);
        RefreshBox(c.part.get());
    }
}

void PhysicsWorld::CollectPairs() {
    tracker_.BeginStep();
    const int count = dispatcher_->getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const ProxyInfo* i0 = InfoOf(o0);
        const ProxyInfo* i1 = InfoOf(o1);
        if (!i0 || !i1 || !PairWanted(*i0, *i1)) continue;
        const bool trigger = i0->trigger || i1->trigger;

        if (!trigger && (i0->motion == ProxyMotion::Mover || i1->motion == ProxyMotion::Mover)) {
            // A mover sunk into something that does not give way is pushed
            // out after the step, by the deepest point of each manifold.
            const bool moverFirst = i0->motion == ProxyMotion::Mover;
            const ProxyMotion other = moverFirst ? i1->motion : i0->motion;
            if (other != ProxyMotion::Dynamic) {
                int deepest = 0;
                for (int p = 1; p < points; ++p) {
                    if (manifold->getContactPoint(p).getDistance() <
                        manifold->getContactPoint(deepest).getDistance()) {
                        deepest = p;
                    }
                }
                const btManifoldPoint& pt = manifold->getContactPoint(deepest);
                if (pt.getDistance() < -kMoverAllowedPenetration) {
                    // The normal points from body1 towards body0.
                    const btVector3 out = (moverFirst ? 1.0f : -1.0f) * pt.m_normalWorldOnB;
                    bodies_[moverFirst ? i0->body : i1->body].recovery +=
                        out * (-pt.getDistance() - kMoverAllowedPenetration);
                }
            }
        }
        // Contacts need a dynamic side; a kinematic or mover pressing into
        // static geometry is not a contact.
        if (!trigger && i0->motion != ProxyMotion::Dynamic && i1->motion != ProxyMotion::Dynamic) {
            continue;
        }

        auto add = [&](const btManifoldPoint& pt) {
            // The tracker drops points this far apart anyway; checked here,
            // a resting pair's far points cost no lookups or copies.
            if (pt.getDistance() > ContactTracker::kKeepDistance) return;
            const ColliderId a = Resolve(o0, pt.m_index0);
            const ColliderId b = Resolve(o1, pt.m_index1);
            if (a.IsNone() || b.IsNone()) return;
            TouchingPair pair;
            pair.a = a;
            pair.b = b;
            pair.bodyA = IdOf(i0->body);
            pair.bodyB = IdOf(i1->body);
            pair.userA = colliders_[a.index].desc.userId;
            pair.userB = colliders_[b.index].desc.userId;
            pair.trigger = trigger;
            pair.distance = pt.getDistance();
            pair.point = bt::ToGlm(pt.getPositionWorldOnB());
            pair.normal = bt::ToGlm(-pt.m_normalWorldOnB);
            tracker_.Add(pair);
        };
        if (points == 1) {
            add(manifold->getContactPoint(0));
            continue;
        }
        const bool single0 = i0->collider != UINT32_MAX || bodies_[i0->body].directShape;
        const bool single1 = i1->collider != UINT32_MAX || bodies_[i1->body].directShape;
        if (single0 && single1) {
            int closest = 0;
            for (int p = 1; p < points; ++p) {
                if (manifold->getContactPoint(p).getDistance() <
                    manifold->getContactPoint(closest).getDistance()) {
                    closest = p;
                }
            }
            add(manifold->getContactPoint(closest));
        } else {
            for (int p = 0; p < points; ++p) add(manifold->getContactPoint(p));
        }
    }
    tracker_.Finish();
}

void PhysicsWorld::RecoverMovers() {
    for (uint32_t slot : movers_) {
        BodyRecord& b = bodies_[slot];
        if (b.recovery.isZero()) continue;
        btTransform pose = b.rigid->getWorldTransform();
        pose.setOrigin(pose.getOrigin() + b.recovery);
        b.rigid->setWorldTransform(pose);
        b.rigid->setInterpolationWorldTransform(pose);
        RefreshBox(b.rigid.get());
        b.recovery.setZero();
        for (uint32_t c : b.colliders) {
            if (colliders_[c].partActive) PlacePart(colliders_[c], b);
        }
    }
}

// Digest of live bodies and touching pairs for comparing two states. Values are hashed by their
// exact bits and in slot order, so the smallest float difference, or the same body in another
// slot, changes the result.
uint64_t PhysicsWorld::StateHash() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    // btVector3 carries a fourth component that is not part of the value. Copying out x, y and z
    // keeps it from affecting the hash.
    auto mixVec = [&](const btVector3& v) {
        const float f[3] = {v.x(), v.y(), v.z()};
        mix(f, sizeof f);
    };
    for (uint32_t slot = 0; slot < bodies_.size(); ++slot) {
        const BodyRecord& b = bodies_[slot];
        if (!b.alive) continue;
        mix(&slot, sizeof slot);
        mix(&b.type, sizeof b.type);
        if (b.rigid) {
            const btTransform& t = b.rigid->getWorldTransform();
            mixVec(t.getOrigin());
            const btQuaternion q = t.getRotation();
            const float qf[4] = {q.x(), q.y(), q.z(), q.w()};
            mix(qf, sizeof qf);
            mixVec(b.rigid->getLinearVelocity());
            mixVec(b.rigid->getAngularVelocity());
        } else {
            mix(&b.position, sizeof b.position);
            mix(&b.rotation, sizeof b.rotation);
        }
    }
    // Only the ids of touching pairs count here, not their points, normals or distances.
    for (const TouchingPair& p : tracker_.touching()) {
        const uint32_t key[4] = {p.a.index, p.a.generation, p.b.index, p.b.generation};
        mix(key, sizeof key);
    }
    return h;
}

}  // namespace ss
