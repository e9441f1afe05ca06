// Body behaviour: kinematic flag, constraints, pools, determinism.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <string>
#include <vector>

#include "engine/physics/bullet_alloc_counter.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_world.h"

namespace ss {
namespace {

using test::AddBody;

TEST(PhysicsBodies, KinematicHoldsStillUntilMadeDynamic) {
    PhysicsWorld world;
    const auto part =
        AddBody(world, BodyType::Kinematic, {0, 5, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}));
    for (int i = 0; i < 50; ++i) world.Step();
    EXPECT_FLOAT_EQ(world.GetPosition(part.body).y, 5.0f);
    // Were it not ignored, a mass of 1 would leave at 10 m/s upwards once dynamic and still be far
    // above the height checked at the end.
    world.AddImpulse(part.body, {0, 10, 0});  // ignored while kinematic
    world.SetKinematic(part.body, false);
    EXPECT_EQ(world.GetType(part.body), BodyType::Dynamic);
    for (int i = 0; i < 50; ++i) world.Step();
    // Fifty steps of 0.02 s make one second, in which a gravity of 9.81 pulls the box down about 5
    // m, from 5 to roughly 0.
    EXPECT_LT(world.GetPosition(part.body).y, 1.0f);
}

TEST(PhysicsBodies, KinematicMovePushesDynamicBodies) {
    PhysicsWorld world(glm::vec3(0.0f));
    const auto pusher =
        AddBody(world, BodyType::Kinematic, {0, 0, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}));
    const auto ball = AddBody(world, BodyType::Dynamic, {1.6f, 0, 0}, ShapeDesc::Sphere(0.5f));
    for (int i = 1; i <= 20; ++i) {
        // The target is given before each step and moves on by 0.1, so the box advances gradually
        // instead of jumping onto the ball.
        world.MoveKinematic(pusher.body, {0.1f * i, 0, 0}, glm::quat(1, 0, 0, 0));
        world.Step();
    }
    EXPECT_GT(world.GetPosition(ball.body).x, 2.5f);
}

// A kinematic body's velocities are what Bullet derives from its last two
// poses, bit for bit, whatever it did before: long at rest, moved, turned,
// thrown as a dynamic body and set back where it rested.
TEST(PhysicsBodies, KinematicVelocitiesFollowItsPosesAfterRestingStill) {
    struct Move {
        int steps;  // steps to hold this pose for
        glm::vec3 position;
        float yawDegrees;
        // Made dynamic and thrown for a step first, then kinematic again and
        // set (not moved) to the pose.
        bool thrown = false;
    };
    const std::vector<std::vector<Move>> runs = {
        {{30, {0, 0, 0}, 0}, {1, {1, 0, 0}, 0}, {30, {1, 0, 0}, 0}},
        {{30, {0, 0, 0}, 0}, {1, {0, 0, 0}, 40}, {5, {0, 0, 0}, 40}},
        {{30, {2, 1, 0}, 10}, {3, {2, 1, 0}, 10, true}, {3, {2, 1, 0}, 10}},
        {{20, {0, 0, 0}, 0}, {1, {3, 0, 0}, 90}, {1, {0, 0, 0}, 0}, {20, {0, 0, 0}, 0}},
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r));
        PhysicsWorld world;
        const auto body =
            AddBody(world, BodyType::Kinematic, {0, 0, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}));
        btRigidBody& rigid = *world.rigidBody(body.body);
        for (const Move& m : runs[r]) {
            const glm::quat turn = glm::angleAxis(glm::radians(m.yawDegrees), glm::vec3(0, 1, 0));
            for (int i = 0; i < m.steps; ++i) {
                if (m.thrown) {
                    world.SetKinematic(body.body, false);
                    world.SetVelocity(body.body, {0, 7, 0});
                    world.Step();
                    world.SetKinematic(body.body, true);
                    world.SetPose(body.body, m.position, turn);
                } else {
                    world.MoveKinematic(body.body, m.position, turn);
                }
                const btTransform from = rigid.getInterpolationWorldTransform();
                const btTransform to = rigid.getWorldTransform();
                world.Step();
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(from, to, PhysicsWorld::kFixedStep, linear,
                                                   angular);
                ASSERT_EQ(rigid.getLinearVelocity(), linear) << "step " << i;
                ASSERT_EQ(rigid.getAngularVelocity(), angular) << "step " << i;
                ASSERT_EQ(rigid.getInterpolationLinearVelocity(), linear) << "step " << i;
            }
        }
    }
}

TEST(PhysicsBodies, ConstraintsFreezeAxes) {
    struct Case {
        const char* name;
        uint8_t constraints;
        bool falls;
        bool spins;
    };
    const Case cases[] = {
        {"free", kFreezeNone, true, true},
        {"rotation frozen", kFreezeRotation, true, false},
        {"y frozen", kFreezePositionY, false, true},
        {"all frozen", kFreezeAll, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        const auto box =
            AddBody(world, BodyType::Dynamic, {0, 10, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}));
        // Each case has its own world, and the constraints are in place before the spin is given,
        // so a frozen rotation has to hold against that spin.
        world.SetConstraints(box.body, c.constraints);
        world.SetAngularVelocity(box.body, {0, 0, 3});
        for (int i = 0; i < 10; ++i) world.Step();
        // Ten steps are 0.2 s, a fall of about 0.2 m at 9.81, which clears the 0.1 m margin; a
        // frozen axis stays at 10.
        EXPECT_EQ(world.GetPosition(box.body).y < 9.9f, c.falls);
        const glm::quat q = world.GetRotation(box.body);
        // The w of a rotation is the cosine of half its angle. Spinning at 3 rad/s for 0.2 s turns
        // 0.6 rad, so w is about 0.955, while an unturned box has 1. The absolute value is taken
        // because q and -q are the same rotation.
        EXPECT_EQ(std::abs(q.w) < 0.999f, c.spins);
    }
}

TEST(PhysicsBodies, ImpulseChangesVelocityByImpulseOverMass) {
    PhysicsWorld world(glm::vec3(0.0f));
    const auto ball =
        AddBody(world, BodyType::Dynamic, {0, 0, 0}, ShapeDesc::Sphere(0.2f), false, 0, 4.0f);
    world.AddImpulse(ball.body, {0, 0, 80});
    // The velocity changes at once, without a step: 80 / 4 = 20.
    EXPECT_FLOAT_EQ(world.GetVelocity(ball.body).z, 20.0f);
    world.SetUseGravity(ball.body, true);
    world.Step();
    // One step of 0.02 s at 20 m/s covers 0.4 m. Gravity is switched on for the body, but the
    // world's gravity is zero, so it adds nothing.
    EXPECT_NEAR(world.GetPosition(ball.body).z, 0.4f, 1e-4f);
}

TEST(PhysicsBodies, DestroyedIdsStayDeadWhenSlotsAreReused) {
    PhysicsWorld world;
    const auto first =
        AddBody(world, BodyType::Dynamic, {0, 0, 0}, ShapeDesc::Sphere(0.2f), false, 1);
    world.DestroyBody(first.body);
    const auto second =
        AddBody(world, BodyType::Dynamic, {0, 0, 0}, ShapeDesc::Sphere(0.2f), false, 2);
    EXPECT_EQ(second.body.index, first.body.index);  // the pool gave the slot back
    // The new body has the same index and is alive, so an id must be told apart by more than its
    // index.
    EXPECT_FALSE(world.IsAlive(first.body));
    EXPECT_FALSE(world.IsAlive(first.collider));
    EXPECT_TRUE(world.IsAlive(second.body));
    world.AddImpulse(first.body, {0, 100, 0});  // a stale id changes nothing
    EXPECT_EQ(world.GetVelocity(second.body), glm::vec3(0.0f));
    // A dead collider id reads as user 0, not as the 2 of the collider made after it.
    EXPECT_EQ(world.GetUserId(first.collider), 0u);
    EXPECT_EQ(world.bodyCount(), 1u);
}

// A fixed scene: floor, ramp, a pile of bodies thrown together.
uint64_t RunScene(int steps, float nudge = 0.0f) {
    PhysicsWorld world;
    test::AddFloor(world);
    for (int i = 0; i < 40; ++i) {
        // Five columns 0.9 apart and eight rows 1.1 apart: i = 39 lands at x = 3.6, y = 8.7.
        // Shapes are 0.8 wide, so neighbours start with small gaps, and the nudge shifts the whole
        // pile alike.
        const float x = static_cast<float>(i % 5) * 0.9f + nudge;
        const float y = 1.0f + static_cast<float>(i / 5) * 1.1f;
        const auto b =
            AddBody(world, BodyType::Dynamic, {x, y, static_cast<float>(i % 3) * 0.3f},
                    i % 2 ? ShapeDesc::Sphere(0.4f) : ShapeDesc::Box({0.4f, 0.4f, 0.4f}));
        world.SetAngularVelocity(b.body, {0.1f * i, 0, 0});
    }
    AddBody(world, BodyType::Static, {2, 0, 6}, ShapeDesc::Box({1, 1, 1}), true);
    for (int i = 0; i < steps; ++i) world.Step();
    return world.StateHash();
}

// Equality alone would also hold for a constant hash, so one step less and a start shifted by 1 mm
// must both change it.
TEST(PhysicsBodies, StateHashIdenticalAcrossRuns) {
    const uint64_t first = RunScene(200);
    EXPECT_EQ(RunScene(200), first);
    EXPECT_NE(RunScene(199), first);
    EXPECT_NE(RunScene(200, 1e-3f), first);
}

// Projectiles spawned and destroyed every step: once the pools have grown,
// a step allocates nothing in Bullet.
TEST(PhysicsBodies, PooledProjectilesAllocateNothingPerStep) {
    PhysicsWorld world;
    test::AddFloor(world);
    AddBody(world, BodyType::Static, {0, 1, 10}, ShapeDesc::Box({5, 1, 0.5f}), false, 99);
    AddBody(world, BodyType::Static, {0, 1, 5}, ShapeDesc::Box({5, 1, 0.5f}), true, 98);
    std::vector<BodyId> live;
    auto frame = [&](int i) {
        // Eight shots a frame, each living 10 frames.
        for (int k = 0; k < 8; ++k) {
            BodyDesc d;
            d.position = {static_cast<float>(k) - 4.0f, 1.0f, 0.0f};
            d.useGravity = false;
            const BodyId b = world.CreateBody(d);
            ColliderDesc c;
            c.shape = ShapeDesc::Sphere(0.1f);
            world.AddCollider(b, c);
            world.AddImpulse(b, {0, 0, 80});
            live.push_back(b);
        }
        world.Step();
        if (i >= 10) {
            // The oldest shots are at the front of the list. From frame 10 on, the eight spawned
            // ten frames earlier go after the step, so 80 stay alive between frames and the pools
            // see a steady load.
            for (int k = 0; k < 8; ++k) world.DestroyBody(live[k]);
            live.erase(live.begin(), live.begin() + 8);
        }
    };
    for (int i = 0; i < 200; ++i) frame(i);  // pools and buffers grow
    // Created after the 200 warm-up frames, so that growth of pools and buffers does not count.
    BulletAllocCounter counter;
    // Guards against an empty success: zero allocations would mean little if no shot reached the
    // wall or the trigger.
    size_t events = 0;
    for (int i = 200; i < 400; ++i) {
        frame(i);
        events += world.contactEvents().size() + world.triggerEvents().size();
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_GT(events, 0u);  // the shots really hit things
}

}  // namespace
}  // namespace ss
