#include "engine/physics/character_motor.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_world.h"

namespace ss {
namespace {

using test::AddBody;

MoverSettings Capsule() {
    MoverSettings s;
    s.radius = 0.5f;
    s.height = 2.0f;
    s.center = {0, 1, 0};  // position is the feet
    return s;
}

// Moves the way the beast forms do: a pace along x plus a fixed pull down
// each frame, then a stronger pull when not grounded.
void Walk(CharacterMotor& mover, glm::vec3 perFrame, int frames) {
    for (int i = 0; i < frames; ++i) {
        mover.Move(perFrame + glm::vec3(0, -0.2f, 0));
        if (!mover.isGrounded()) mover.Move({0, -0.3f, 0});
    }
}

TEST(CharacterMotor, GroundedOnAFloorAfterFallingOntoIt) {
    PhysicsWorld world;
    test::AddFloor(world);
    CharacterMotor mover(world, Capsule(), {0, 3, 0});
    EXPECT_FALSE(mover.isGrounded());
    mover.Move({0, -1, 0});
    EXPECT_FALSE(mover.isGrounded());  // still in the air
    const uint8_t flags = mover.Move({0, -5, 0});
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_TRUE(flags & kCollidedBelow);
    EXPECT_NEAR(mover.position().y, 0.0f, 0.05f);
    EXPECT_GE(mover.position().y, 0.0f);  // never sunk into the floor
    // Walking on it keeps it grounded at the same height.
    Walk(mover, {0.1f, 0, 0}, 20);
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(mover.position().y, 0.0f, 0.05f);
    EXPECT_NEAR(mover.position().x, 2.0f, 0.01f);
}

TEST(CharacterMotor, WalksIntoAWallAndStops) {
    PhysicsWorld world;
    test::AddFloor(world);
    AddBody(world, BodyType::Static, {3, 2, 0}, ShapeDesc::Box({0.5f, 2, 5}));  // face at x = 2.5
    CharacterMotor mover(world, Capsule(), {0, 0.01f, 0});
    for (int i = 0; i < 40; ++i) {
        const bool atWall = mover.position().x > 1.9f;
        const uint8_t flags = mover.Move({0.25f, -0.2f, 0});
        if (atWall) {
            EXPECT_TRUE(flags & kCollidedSides) << i;
        }
    }
    EXPECT_NEAR(mover.position().x, 2.0f, 0.05f);
    EXPECT_LE(mover.position().x, 2.0f);
    // One big push in a single move does not tunnel either.
    mover.Move({50, 0, 0});
    EXPECT_LE(mover.position().x, 2.0f);
    // Into the wall at an angle: it slides along it.
    const float z = mover.position().z;
    Walk(mover, {0.2f, 0, 0.2f}, 10);
    EXPECT_LE(mover.position().x, 2.0f);
    EXPECT_NEAR(mover.position().z, z + 2.0f, 0.05f);
}

TEST(CharacterMotor, FallsOffAnEdge) {
    PhysicsWorld world;
    test::AddFloor(world, {5, 0.5f, 5});  // ends at x = 5
    CharacterMotor mover(world, Capsule(), {3, 0.01f, 0});
    Walk(mover, {0.1f, 0, 0}, 10);
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_NEAR(mover.position().y, 0.0f, 0.05f);
    Walk(mover, {0.1f, 0, 0}, 40);  // well past the edge
    EXPECT_FALSE(mover.isGrounded());
    EXPECT_LT(mover.position().y, -5.0f);
}

TEST(CharacterMotor, ClimbsAStepButNotAWall) {
    PhysicsWorld world;
    test::AddFloor(world);
    AddBody(world, BodyType::Static, {4, 0.1f, 0}, ShapeDesc::Box({1, 0.1f, 5}));  // 0.2 m kerb
    AddBody(world, BodyType::Static, {4, 0.5f, 8}, ShapeDesc::Box({1, 0.5f, 2}));  // 1 m block
    CharacterMotor kerb(world, Capsule(), {0, 0.01f, 0});
    Walk(kerb, {0.1f, 0, 0}, 40);
    EXPECT_GT(kerb.position().x, 3.9f);
    EXPECT_NEAR(kerb.position().y, 0.2f, 0.05f);
    CharacterMotor block(world, Capsule(), {0, 0.01f, 8});
    Walk(block, {0.1f, 0, 0}, 40);
    EXPECT_NEAR(block.position().x, 2.5f, 0.05f);
    EXPECT_NEAR(block.position().y, 0.0f, 0.05f);
}

TEST(CharacterMotor, SimpleMoveFallsUnderGravityAndLands) {
    PhysicsWorld world;
    test::AddFloor(world);
    CharacterMotor mover(world, Capsule(), {0, 5, 0});
    int frames = 0;
    while (!mover.isGrounded() && frames < 200) {
        mover.SimpleMove({1, 0, 0}, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_TRUE(mover.isGrounded());
    // Free fall from 5 m takes about a second.
    EXPECT_NEAR(frames, 60, 8);
    EXPECT_NEAR(mover.position().y, 0.0f, 0.05f);
}

TEST(CharacterMotor, IsAKinematicBodyForTriggersAndBodies) {
    PhysicsWorld world;
    test::AddFloor(world);
    AddBody(world, BodyType::Static, {3, 1, 0}, ShapeDesc::Box({0.5f, 1, 1}), true, 50);
    const auto ball =
        AddBody(world, BodyType::Dynamic, {0, 3, 0}, ShapeDesc::Sphere(0.3f), false, 60);
    CharacterMotor mover(world, Capsule(), {0, 0.01f, 0}, 70);
    size_t entries = 0, ballContacts = 0;
    for (int i = 0; i < 100; ++i) {
        // Stands still while the ball drops on its head, then walks off.
        Walk(mover, {i < 40 ? 0.0f : 0.05f, 0, 0}, 1);
        world.Step();
        for (const auto& e : world.triggerEvents()) entries += (e.userA == 70 || e.userB == 70);
        for (const auto& e : world.contactEvents()) {
            ballContacts += e.kind == ContactEvent::Kind::Begin && (e.userA + e.userB == 130);
        }
    }
    EXPECT_EQ(entries, 1u);
    EXPECT_GE(ballContacts, 1u);  // the ball landed on the mover's head
    (void)ball;
}

TEST(CharacterMotor, PushedOutOfAKinematicThatMovesIntoIt) {
    PhysicsWorld world;
    test::AddFloor(world);
    const auto door = AddBody(world, BodyType::Kinematic, {3, 1, 0}, ShapeDesc::Box({0.5f, 1, 2}));
    CharacterMotor mover(world, Capsule(), {1.5f, 0.01f, 0});
    for (int i = 1; i <= 10; ++i) {
        world.MoveKinematic(door.body, {3.0f - 0.05f * i, 1, 0}, glm::quat(1, 0, 0, 0));
        world.Step();
    }
    // Door face at 2.0: the capsule (radius 0.5) is kept out of it.
    EXPECT_LE(mover.position().x, 1.51f);
    EXPECT_LT(mover.position().x, 2.0f - 0.5f + 0.01f);
}

}  // namespace
}  // namespace ss
