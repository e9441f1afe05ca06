// Our dynamics world hands the broadphase a box it already holds by moving the
// object's record between the broadphase's step lists itself. Played beside
// Bullet's own world on the same objects, step for step, the two must agree on
// everything the broadphase keeps (which set each record is in, the order of
// each step list, the pairs and their order, the update count) and on where
// every body ends up, bit for bit: a sleeping pile, a body woken out of it, a
// kinematic pusher and standing boxes, with Bullet refreshing every box each
// step and with it leaving sleepers out (which files them in the standing set).
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/pooled_dynamics_world.h"

namespace ss {
namespace {

struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape ground{btVector3(20, 0.5f, 20)};
    btBoxShape crate{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball{0.4f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRigidBody* pusher = nullptr;
    btRigidBody* woken = nullptr;

    explicit Rig(bool ours, bool refreshAll) {
        if (ours) {
            world =
                std::make_unique<PooledDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        } else {
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                              &config);
        }
        world->setForceUpdateAllAabbs(refreshAll);
        Fixed(ground, btVector3(0, -0.5f, 0));
        Fixed(crate, btVector3(6, 0.5f, 0));
        Fixed(crate, btVector3(-6, 0.5f, 3));
        for (int i = 0; i < 6; ++i) {
            btRigidBody* b = Body(ball, 1.0f,
                                  btVector3(static_cast<float>(i % 3) * 0.9f - 0.9f,
                                            0.5f + static_cast<float>(i / 3) * 0.9f, -3.0f));
            if (i == 4) woken = b;
        }
        // Kinematic before it joins, as the engine adds its kinematic bodies.
        pusher = Body(crate, 0.0f, btVector3(-10, 0.5f, 8), true);
        Body(ball, 1.0f, btVector3(-4, 0.4f, 8));  // in the pusher's way
    }
    ~Rig() {
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }

    void Fixed(btCollisionShape& shape, const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world->addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    btRigidBody* Body(btCollisionShape& shape, float mass, const btVector3& at,
                      bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        auto b = std::make_unique<btRigidBody>(info);
        btRigidBody* raw = b.get();
        if (kinematic) {
            raw->setCollisionFlags(
                (raw->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            raw->setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(raw);
        objects.push_back(std::move(b));
        return raw;
    }

    void Step(int step) {
        if (step < 240) {
            btTransform t = pusher->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(0.05f, 0, 0));
            pusher->setWorldTransform(t);
        }
        if (step == 300) {
            woken->activate(true);
            woken->applyCentralImpulse(btVector3(0, 2, 3));
        }
        world->stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    }

    int IndexOf(const btBroadphaseProxy* p) const {
        return static_cast<const btCollisionObject*>(p->m_clientObject)->getWorldArrayIndex();
    }
    // The broadphase's bookkeeping, written out by object index.
    std::string Broadphase() const {
        std::ostringstream out;
        out << "step " << broadphase.m_stageCurrent << " calls " << broadphase.m_updates_call
            << " done " << broadphase.m_updates_done << "\n";
        for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s) {
            out << "list " << s << ":";
            for (const btDbvtProxy* p = broadphase.m_stageRoots[s]; p; p = p->links[1]) {
                out << " " << IndexOf(p);
                if (p->stage != s) out << "(stage " << p->stage << ")";
            }
            out << "\n";
        }
        out << "moving " << broadphase.m_sets[0].m_leaves << " standing "
            << broadphase.m_sets[1].m_leaves << "\npairs:";
        const btBroadphasePairArray& pairs = const_cast<btDbvtBroadphase&>(broadphase)
                                                 .getOverlappingPairCache()
                                                 ->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            out << " " << IndexOf(pairs[i].m_pProxy0) << "-" << IndexOf(pairs[i].m_pProxy1);
        out << "\n";
        return out.str();
    }
    std::vector<float> Poses() const {
        std::vector<float> out;
        for (const auto& o : objects) {
            btTransformFloatData d;
            o->getWorldTransform().serializeFloat(d);
            const float* f = reinterpret_cast<const float*>(&d);
            out.insert(out.end(), f, f + sizeof(d) / sizeof(float));
        }
        return out;
    }
};

TEST(PooledWorldBroadphase, AgreesWithBulletsOwnWorldStepForStep) {
    struct Case {
        const char* name;
        bool refreshAll;
    };
    const Case cases[] = {
        {"every box handed on each step", true},
        {"sleepers left out, so they move to the standing set", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig bullet(false, c.refreshAll), ours(true, c.refreshAll);
        bool sawStanding = false, sawSleep = false;
        for (int step = 0; step < 420; ++step) {
            bullet.Step(step);
            ours.Step(step);
            const std::string expected = bullet.Broadphase();
            ASSERT_EQ(ours.Broadphase(), expected) << "after step " << step;
            const std::vector<float> a = bullet.Poses(), b = ours.Poses();
            ASSERT_EQ(a.size(), b.size());
            ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
                << "poses part after step " << step;
            sawStanding |= bullet.broadphase.m_sets[1].m_leaves > 0;
            sawSleep |= bullet.woken->getActivationState() == ISLAND_SLEEPING;
        }
        // The rig reached the states it is there to test.
        EXPECT_TRUE(sawSleep);
        EXPECT_EQ(sawStanding, !c.refreshAll);
        EXPECT_GT(ours.woken->getWorldTransform().getOrigin().z(), -2.5f);  // it was shoved
    }
}

}  // namespace
}  // namespace ss
