// Contact and trigger events on real worlds.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_world.h"

namespace ss {
namespace {

using test::AddBody;
using test::StepAndRecord;

// A ball launched by an impulse at a box: both sides learn of the touch
// once, and of the parting once when the ball bounces back.
TEST(PhysicsEvents, ProjectileStrikesBoxBeginThenEndOnBounce) {
    // Without gravity the ball flies straight along x. Its radius is 0.25 and the box's near face
    // is at x = 5, so they touch when the ball's centre reaches 4.75.
    PhysicsWorld world(glm::vec3(0.0f));
    BodyDesc ballDesc;
    ballDesc.position = {0, 0, 0};
    ballDesc.restitution = 1.0f;
    ballDesc.mass = 1.0f;
    ballDesc.userId = 10;
    const BodyId ball = world.CreateBody(ballDesc);
    ColliderDesc sphere;
    sphere.shape = ShapeDesc::Sphere(0.25f);
    sphere.userId = 10;
    const ColliderId ballCollider = world.AddCollider(ball, sphere);

    BodyDesc boxDesc;
    boxDesc.position = {6, 0, 0};
    boxDesc.mass = 50.0f;
    boxDesc.restitution = 1.0f;
    boxDesc.userId = 20;
    const BodyId box = world.CreateBody(boxDesc);
    ColliderDesc cube;
    cube.shape = ShapeDesc::Box({1, 1, 1});
    cube.userId = 20;
    const ColliderId boxCollider = world.AddCollider(box, cube);

    world.AddImpulse(ball, {20, 0, 0});  // 20 m/s
    EXPECT_FLOAT_EQ(world.GetVelocity(ball).x, 20.0f);
    const auto r = StepAndRecord(world, 100);

    // Stops the test here if the count is wrong, since the next lines index both entries.
    ASSERT_EQ(r.contacts.size(), 2u);
    const ContactEvent& begin = r.contacts[0];
    const ContactEvent& end = r.contacts[1];
    EXPECT_EQ(begin.kind, ContactEvent::Kind::Begin);
    EXPECT_EQ(end.kind, ContactEvent::Kind::End);
    // Begin and end must name the two sides in the same order, ball as a and box as b, with
    // matching user and body ids.
    for (const ContactEvent* e : {&begin, &end}) {
        EXPECT_EQ(e->a, ballCollider);
        EXPECT_EQ(e->b, boxCollider);
        EXPECT_EQ(e->userA, 10u);
        EXPECT_EQ(e->userB, 20u);
        EXPECT_EQ(e->bodyA, ball);
        EXPECT_EQ(e->bodyB, box);
    }
    EXPECT_GT(r.contactSteps[1], r.contactSteps[0]);
    // The point lies on the box's near face, 6 - 1 = 5. The tolerance leaves room for a ball that
    // moves 0.4 m in one step.
    EXPECT_NEAR(begin.point.x, 5.0f, 0.3f);
    EXPECT_GT(begin.normal.x, 0.9f);             // from the ball towards the box
    // A perfectly elastic hit of mass 1 on mass 50 would give the ball about -19.2 m/s and the box
    // about 0.78, so the signs are clear without fixing exact values.
    EXPECT_LT(world.GetVelocity(ball).x, 0.0f);  // bounced back
    EXPECT_GT(world.GetVelocity(box).x, 0.0f);   // and pushed the box
}

// The gate spans x from 4.5 to 5.5 and the runner's radius is 0.5, so they overlap while its
// centre goes from 4 to 6. At 0.08 m a step that is about 25 steps, yet one entry is expected.
TEST(PhysicsEvents, BodyCrossingTriggerEntersExactlyOnce) {
    PhysicsWorld world(glm::vec3(0.0f));
    const auto gate = AddBody(world, BodyType::Static, {5, 0, 0}, ShapeDesc::Box({0.5f, 2, 2}),
                              /*trigger=*/true, 7);
    BodyDesc desc;
    desc.velocity = {4, 0, 0};
    desc.userId = 8;
    const BodyId runner = world.CreateBody(desc);
    ColliderDesc sphere;
    sphere.shape = ShapeDesc::Sphere(0.5f);
    sphere.userId = 8;
    world.AddCollider(runner, sphere);

    const auto r = StepAndRecord(world, 150);  // 3 s at 4 m/s: through and out
    EXPECT_GT(world.GetPosition(runner).x, 7.0f);
    // The runner has left the gate by now, so a single event also shows that leaving adds no
    // trigger event.
    ASSERT_EQ(r.triggers.size(), 1u);
    EXPECT_TRUE(r.contacts.empty());  // a trigger never makes contacts
    const TriggerEvent& e = r.triggers[0];
    // Which side becomes a and which b is left open here, so both orders pass.
    EXPECT_TRUE((e.userA == 7 && e.userB == 8) || (e.userA == 8 && e.userB == 7));
    EXPECT_TRUE(e.a == gate.collider || e.b == gate.collider);
    // The trigger did not slow the runner.
    EXPECT_FLOAT_EQ(world.GetVelocity(runner).x, 4.0f);
}

// Which pairs raise trigger entries: one side must belong to a moving body.
TEST(PhysicsEvents, TriggerEntryNeedsAMovingSide) {
    struct Case {
        const char* name;
        BodyType triggerType;
        BodyType otherType;
        bool otherTrigger;
        size_t entries;
    };
    // Moving refers to the body type and not to actual speed: without gravity all these bodies
    // stand still, and a kinematic one still counts. Two overlapping triggers make one entry for
    // the pair, not one for each side.
    const Case cases[] = {
        {"static trigger, dynamic body", BodyType::Static, BodyType::Dynamic, false, 1},
        {"static trigger, kinematic body", BodyType::Static, BodyType::Kinematic, false, 1},
        {"kinematic trigger, static collider", BodyType::Kinematic, BodyType::Static, false, 1},
        {"static trigger, static collider", BodyType::Static, BodyType::Static, false, 0},
        {"trigger on kinematic, trigger on kinematic", BodyType::Kinematic, BodyType::Kinematic,
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world(glm::vec3(0.0f));
        AddBody(world, c.triggerType, {0, 0, 0}, ShapeDesc::Box({1, 1, 1}), true, 1);
        // The sphere starts inside the box, so the overlap exists from the first step.
        const auto other =
            AddBody(world, c.otherType, {0.5f, 0, 0}, ShapeDesc::Sphere(0.5f), c.otherTrigger, 2);
        // Reassigned below with a fresh recording, so the second check sees just the later five
        // steps.
        auto r = StepAndRecord(world, 5);
        EXPECT_EQ(r.triggers.size(), c.entries);
        // Still inside: no second entry.
        r = StepAndRecord(world, 5);
        EXPECT_TRUE(r.triggers.empty());
        (void)other;
    }
}

TEST(PhysicsEvents, SolidPairsNeedADynamicSide) {
    struct Case {
        const char* name;
        BodyType a, b;
        size_t begins;
    };
    const Case cases[] = {
        {"dynamic on static", BodyType::Dynamic, BodyType::Static, 1},
        {"dynamic on kinematic", BodyType::Dynamic, BodyType::Kinematic, 1},
        {"kinematic in static", BodyType::Kinematic, BodyType::Static, 0},
        {"kinematic in kinematic", BodyType::Kinematic, BodyType::Kinematic, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world(glm::vec3(0, -9.81f, 0));
        AddBody(world, c.b, {0, -0.5f, 0}, ShapeDesc::Box({5, 0.5f, 5}), false, 1);
        AddBody(world, c.a, {0, 0.45f, 0}, ShapeDesc::Sphere(0.5f), false, 2);
        const auto r = StepAndRecord(world, 20);
        size_t begins = 0;
        // Adds 1 for a begin and 0 for an end, so an end does not disturb the count.
        for (const auto& e : r.contacts) begins += e.kind == ContactEvent::Kind::Begin;
        EXPECT_EQ(begins, c.begins);
    }
}

TEST(PhysicsEvents, RestingBodyKeepsOneContactWhileItSleeps) {
    PhysicsWorld world;
    test::AddFloor(world);
    // Despite its name this is a box; its underside starts 0.5 above the floor.
    const auto ball =
        AddBody(world, BodyType::Dynamic, {0, 1, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}));
    const auto r = StepAndRecord(world, 300);  // falls, settles, sleeps
    EXPECT_TRUE(world.IsSleeping(ball.body));
    // One event in 300 steps means that neither the several touching corners nor falling asleep
    // add events: contacts are reported per pair of colliders, and sleep does not end them.
    ASSERT_EQ(r.contacts.size(), 1u);
    EXPECT_EQ(r.contacts[0].kind, ContactEvent::Kind::Begin);
    // The pair must still be listed as touching although the body sleeps.
    EXPECT_EQ(world.touchingPairs().size(), 1u);
}

TEST(PhysicsEvents, DestroyedBodyEndsItsContactsNextStep) {
    PhysicsWorld world;
    test::AddFloor(world);
    const auto box =
        AddBody(world, BodyType::Dynamic, {0, 0.5f, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}));
    // Takes in the begin, so that the recording after the destruction holds nothing but what the
    // destruction caused.
    auto r = StepAndRecord(world, 10);
    ASSERT_EQ(r.contacts.size(), 1u);
    world.DestroyBody(box.body);
    EXPECT_FALSE(world.IsAlive(box.body));
    EXPECT_FALSE(world.IsAlive(box.collider));
    // The ids are dead at once, but the end is delivered by stepping. Three steps are recorded to
    // show that it comes once and is not repeated.
    r = StepAndRecord(world, 3);
    ASSERT_EQ(r.contacts.size(), 1u);
    EXPECT_EQ(r.contacts[0].kind, ContactEvent::Kind::End);
    // The sum does not depend on which side is a or b.
    EXPECT_EQ(r.contacts[0].userA + r.contacts[0].userB, 1u);  // floor 1, box 0
}

// Colliders switched off and on, or made triggers, while the game runs.
TEST(PhysicsEvents, ColliderSwitchedOffTurnedTriggerAndBack) {
    PhysicsWorld world;
    test::AddFloor(world);
    const auto box = AddBody(world, BodyType::Dynamic, {0, 0.5f, 0},
                             ShapeDesc::Box({0.5f, 0.5f, 0.5f}), false, 5);
    // The result is dropped on purpose: this run just brings the box to rest in contact, which the
    // next line confirms.
    StepAndRecord(world, 10);
    ASSERT_EQ(world.touchingPairs().size(), 1u);

    // Off: the box falls through the floor; the contact ends.
    world.SetEnabled(box.collider, false);
    auto r = StepAndRecord(world, 5);
    ASSERT_EQ(r.contacts.size(), 1u);
    EXPECT_EQ(r.contacts[0].kind, ContactEvent::Kind::End);
    // Five steps of 0.02 s drop the box by about 0.059 at 9.81, from 0.5 to about 0.441, just
    // under the limit. Fewer steps would not pass it.
    EXPECT_LT(world.GetPosition(box.body).y, 0.45f);

    // Back on, as a trigger, inside the floor: an entry, no contact, still falling.
    world.SetTrigger(box.collider, true);
    // The collider becomes a trigger while it is still off, so it is not switched on as a solid
    // inside the floor.
    world.SetEnabled(box.collider, true);
    r = StepAndRecord(world, 2);
    EXPECT_EQ(r.triggers.size(), 1u);
    EXPECT_TRUE(r.contacts.empty());

    // Solid again, lifted above the floor: lands with one begin.
    world.SetTrigger(box.collider, false);
    // The box is moved out before the next step, so becoming solid inside the floor leaves no
    // contact behind.
    world.SetPose(box.body, {0, 1.0f, 0}, glm::quat(1, 0, 0, 0));
    // Setting the pose is paired with clearing the velocity, so that the speed gained while
    // falling does not carry into the new drop.
    world.SetVelocity(box.body, glm::vec3(0.0f));
    r = StepAndRecord(world, 60);
    ASSERT_EQ(r.contacts.size(), 1u);
    EXPECT_EQ(r.contacts[0].kind, ContactEvent::Kind::Begin);
    // At rest the centre is half the box's height above the floor, 0.5.
    EXPECT_NEAR(world.GetPosition(box.body).y, 0.5f, 0.05f);
}

TEST(PhysicsEvents, ColliderAddedLaterTakesPart) {
    PhysicsWorld world;
    test::AddFloor(world);
    BodyDesc desc;
    desc.position = {0, 3, 0};
    const BodyId body = world.CreateBody(desc);
    StepAndRecord(world, 10);  // a body without colliders falls through everything
    EXPECT_LT(world.GetPosition(body).y, 3.0f);
    // Puts the body back above the floor and at rest before it gets its first collider, so the
    // landing starts from a known state.
    world.SetPose(body, {0, 2, 0}, glm::quat(1, 0, 0, 0));
    world.SetVelocity(body, glm::vec3(0.0f));
    ColliderDesc sphere;
    sphere.shape = ShapeDesc::Sphere(0.5f);
    world.AddCollider(body, sphere);
    // Two seconds, ample for the 1.5 m drop from y = 2 to a resting centre at the sphere's radius.
    const auto r = StepAndRecord(world, 100);
    EXPECT_EQ(r.contacts.size(), 1u);
    EXPECT_NEAR(world.GetPosition(body).y, 0.5f, 0.05f);
}

TEST(PhysicsEvents, CompoundBodyReportsTheColliderThatTouched) {
    PhysicsWorld world;
    test::AddFloor(world);
    BodyDesc desc;
    desc.position = {0, 2, 0};
    // With rotation frozen the two spheres stay one above the other; a body free to tip could lay
    // the upper one on the floor and add a second contact.
    desc.constraints = kFreezeRotation;
    const BodyId body = world.CreateBody(desc);
    ColliderDesc low;
    low.shape = ShapeDesc::Sphere(0.5f);
    low.center = {0, -1, 0};
    low.userId = 31;
    // A copy of the lower part, so the two differ just in centre and user id.
    ColliderDesc high = low;
    high.center = {0, 1, 0};
    high.userId = 32;
    const ColliderId lowId = world.AddCollider(body, low);
    world.AddCollider(body, high);
    const auto r = StepAndRecord(world, 100);
    ASSERT_EQ(r.contacts.size(), 1u);
    EXPECT_TRUE(r.contacts[0].a == lowId || r.contacts[0].b == lowId);
    // The lower sphere hangs 1 below the body's origin and has radius 0.5, so the origin rests at
    // 1.5.
    EXPECT_NEAR(world.GetPosition(body).y, 1.5f, 0.05f);
}

}  // namespace
}  // namespace ss
