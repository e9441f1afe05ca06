#pragma once
// Bullet's dynamics world with three changes.
//
// The speculative contacts made for fast (continuous-collision) bodies are
// released without freeing their list, which Bullet's own version does every
// step. With it, a step with fast projectiles in flight allocates nothing
// once the list has grown.
//
// Kinematic bodies that stayed put keep the velocities Bullet derived for
// them: Bullet derives every awake kinematic body's velocities from its last
// two poses each step (a parked traffic car costs as much as a moving one),
// and the same poses give the same values, so when neither the pose nor the
// velocities changed since a step that found the body unmoved, deriving
// again would write back what is there.
//
// Bullet hands every object's broadphase box to the broadphase each step
// (sleeping ones too), worked out afresh from its shape and pose (for a
// dynamic body, from where it is and where it is heading). An object whose
// shape and poses are those its box was last worked out from gets the box
// it has: the same values reach the broadphase in the same order (which
// keeps its tree, the order contacts are found in, and so seeded play, as
// they were), without the shape's bounds being taken again for the level's
// standing geometry, a waiting enemy, or a parked car asleep. The world
// forgets a box whenever it moves or reshapes an object itself, and a
// compound body's shape, which changes in place, when it is rebuilt.
// Handing the broadphase a box it already has only moves the object's record
// to the list of this step's updates (its tree node holds the box with room
// to spare, so nothing in the tree changes); that move is made here directly,
// without the broadphase reading the tree node to find it has nothing to do.
// Turning Bullet's refresh of sleeping and static objects off altogether
// would save more, but the broadphase then files the standing geometry
// apart from what moves, and contacts come in another order.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/collision_filter.h"
#include "engine/physics/same_bits.h"

namespace ss {

class PooledDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    PooledDynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), tree_(broadphase) {}

    void updateAabbs() override {
        if (boxes_.size() < static_cast<size_t>(m_collisionObjects.size()))
            boxes_.resize(static_cast<size_t>(m_collisionObjects.size()));
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            // Kept in the order of the object list, beside each other, so the
            // pass reads them in a stream rather than one object's record at a
            // time wherever it was made. An entry names its object: one that
            // another object's removal moved into this place is worked out.
            Box& box = boxes_[static_cast<size_t>(i)];
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            // Bullet stretches a dynamic body's box along its step.
            const bool heading = !o->isStaticOrKinematicObject();
            if (box.object == o && proxy && box.shape == o->getCollisionShape() &&
                Same(box.pose, o->getWorldTransform()) &&
                (!heading || Same(box.heading, o->getInterpolationWorldTransform()))) {
                Restage(static_cast<btDbvtProxy*>(proxy));
                continue;
            }
            updateSingleAabb(o);
            // A box too large to be real switches the object off and is not
            // handed on; such an object is worked out every time.
            box.object = o->getActivationState() != DISABLE_SIMULATION ? o : nullptr;
            box.shape = o->getCollisionShape();
            box.pose = o->getWorldTransform();
            box.heading = o->getInterpolationWorldTransform();
        }
    }

    // The next step works the object's box out afresh: called whenever the
    // world moves or reshapes an object itself.
    void ForgetBox(const btCollisionObject* o) {
        const int i = o->getWorldArrayIndex();
        if (i >= 0 && static_cast<size_t>(i) < boxes_.size() && boxes_[i].object == o)
            boxes_[i].object = nullptr;
    }

  protected:
    void saveKinematicState(btScalar timeStep) override {
        // Every rigid body the world adds is in the non-static list (none is
        // flagged static), so the level's standing geometry is not visited;
        // each body's derivation reads and writes only that body, so the
        // list's order does not matter.
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() == ISLAND_SLEEPING) continue;
            if (!body->isKinematicObject()) continue;
            auto* info = static_cast<ProxyInfo*>(body->getUserPointer());
            if (!info || timeStep == btScalar(0) || body->getMotionState()) {
                body->saveKinematicState(timeStep);
                if (info) info->restKnown = false;
                continue;
            }
            if (info->restKnown && Same(body->getWorldTransform(), info->restPose) &&
                Same(body->getInterpolationWorldTransform(), info->restPose) &&
                Same(body->getLinearVelocity(), info->restLinear) &&
                Same(body->getInterpolationLinearVelocity(), info->restLinear) &&
                Same(body->getAngularVelocity(), info->restAngular) &&
                Same(body->getInterpolationAngularVelocity(), info->restAngular)) {
                continue;
            }
            const bool unmoved =
                Same(body->getWorldTransform(), body->getInterpolationWorldTransform());
            body->saveKinematicState(timeStep);
            info->restKnown = unmoved;
            if (unmoved) {
                info->restPose = body->getWorldTransform();
                info->restLinear = body->getLinearVelocity();
                info->restAngular = body->getAngularVelocity();
            }
        }
    }

    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
            m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
        }
        m_predictiveManifolds.resize(0);  // keeps the capacity
        if (m_nonStaticRigidBodies.size() > 0) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[0],
                                             m_nonStaticRigidBodies.size(), timeStep);
        }
    }

  private:
    // What the broadphase does with a box equal to the one it holds. A record
    // in the moving set keeps its tree node, whose box (this one, or one
    // grown from it) still holds it, and goes to the front of the current
    // step's list; records left out of a step's list are moved to the
    // standing set when the broadphase next collides. A record in the
    // standing set goes back to the moving set, which the broadphase itself
    // does.
    void Restage(btDbvtProxy* proxy) {
        btDbvtBroadphase& tree = *tree_;
        if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
            const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
            tree.setAabb(proxy, lo, hi, m_dispatcher1);
            return;
        }
        ++tree.m_updates_call;
        btDbvtProxy*& from = tree.m_stageRoots[proxy->stage];
        if (proxy->links[0])
            proxy->links[0]->links[1] = proxy->links[1];
        else
            from = proxy->links[1];
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
        btDbvtProxy*& to = tree.m_stageRoots[tree.m_stageCurrent];
        proxy->stage = tree.m_stageCurrent;
        proxy->links[0] = nullptr;
        proxy->links[1] = to;
        if (to) to->links[0] = proxy;
        to = proxy;
    }

    btDbvtBroadphase* tree_;

    // An object's shape and poses when its broadphase box was last worked out.
    struct Box {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        btTransform pose, heading;
    };
    std::vector<Box> boxes_;

    template <class T>
    static bool Same(const T& a, const T& b) {
        return SameBits(a, b);
    }
};

}  // namespace ss
