#include "engine/physics/character_motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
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

// Walks at 6 m/s for 2 s the way the walking kit does (SimpleMove from the
// fixed step), staying grounded throughout.
struct WalkResult {
    glm::vec3 end{0.0f};
    bool alwaysGrounded = true;
    float maxX = -1e9f;  // furthest the capsule's centre got towards +x
    float lastSecondDrift = 0.0f;
};

WalkResult WalkFor(CharacterMotor& mover, glm::vec3 direction, float seconds = 2.0f) {
    WalkResult r;
    constexpr float kStep = 0.02f;
    mover.SimpleMove({0, 0, 0}, kStep);  // settle on the floor
    const int steps = static_cast<int>(seconds / kStep + 0.5f);
    glm::vec3 lastSecondFrom(0.0f);
    for (int i = 0; i < steps; ++i) {
        if (i == steps - 10) lastSecondFrom = mover.position();
        mover.SimpleMove(direction * 6.0f, kStep);
        r.alwaysGrounded = r.alwaysGrounded && mover.isGrounded();
        r.maxX = std::max(r.maxX, mover.position().x);
    }
    r.end = mover.position();
    r.lastSecondDrift = glm::distance(r.end, lastSecondFrom);
    return r;
}

// A wall's face at x = 2.5; the walker (radius 0.5) starts 1 m short of
// touching it and walks at `degrees` off square into it. It must slide
// along (+z), never into the wall, on the ground all the way.
TEST(CharacterMotor, SlidesAlongAWallAtEveryApproachAngle) {
    struct Case {
        float degrees;
        float gain;
    };
    const Case cases[] = {{0, 3},  {5, 3},  {10, 1}, {10, 3},  {30, 1},
                          {30, 3}, {60, 3}, {85, 3}, {30, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, gain " << c.gain);
        PhysicsWorld world;
        test::AddFloor(world);
        AddBody(world, BodyType::Static, {3, 2, 0}, ShapeDesc::Box({0.5f, 2, 40}));
        MoverSettings settings = Capsule();
        settings.wallSlideGain = c.gain;
        CharacterMotor mover(world, settings, {1.0f, 0.01f, 0});
        const float a = glm::radians(c.degrees);
        const WalkResult r = WalkFor(mover, {std::cos(a), 0, std::sin(a)});

        EXPECT_LE(r.maxX, 2.0f + 1e-3f) << "into the wall";
        EXPECT_TRUE(r.alwaysGrounded);
        EXPECT_NEAR(r.end.y, 0.0f, 0.05f);
        // Free walking until it meets the wall, then the slide's pace.
        const float meets = std::min(2.0f, 1.0f / (6.0f * std::cos(a)));
        const float slidePace = 6.0f * std::min(1.0f, c.gain * std::sin(a));
        const float along = 6.0f * std::sin(a) * meets + slidePace * (2.0f - meets);
        if (c.degrees == 0) {
            EXPECT_NEAR(r.end.z, 0.0f, 1e-3f) << "head-on stays put";
        } else {
            EXPECT_GT(r.end.z, 0.0f);
            EXPECT_NEAR(r.end.z, along, 0.05f * along + 0.05f);
        }
    }
}

// A block whose corner edge stands at x = 2.5, z = 0 (the block lies at
// z < 0). A walker coming at it with less than its radius of overlap is led
// round the corner and walks on past the block; one overlapping more meets
// the face and slides along it (gain 3) if it comes at an angle.
TEST(CharacterMotor, IsLedRoundACornerItClips) {
    struct Case {
        float startZ;   // the walker's centre: 0.5 m or more clears the block
        float degrees;  // towards +z (away from the block), or - towards it
        bool passes;    // ends beyond the block (x > 4)
    };
    const Case cases[] = {{0.45f, 0, true},   {0.3f, 0, true},   {0.1f, 0, true},
                          {0.1f, 20, true},   {-0.3f, 20, true}, {-2.0f, 30, true},
                          {-2.0f, -30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from z " << c.startZ << " at " << c.degrees);
        PhysicsWorld world;
        test::AddFloor(world);
        AddBody(world, BodyType::Static, {3, 2, -20}, ShapeDesc::Box({0.5f, 2, 20}));
        MoverSettings settings = Capsule();
        settings.wallSlideGain = 3;
        CharacterMotor mover(world, settings, {0.0f, 0.01f, c.startZ});
        const float a = glm::radians(c.degrees);
        const WalkResult r = WalkFor(mover, {std::cos(a), 0, std::sin(a)}, 3.0f);
        EXPECT_TRUE(r.alwaysGrounded);
        EXPECT_EQ(r.end.x > 4.0f, c.passes) << r.end.x << ", " << r.end.z;
        // Never inside the block: beside its face (x <= 2) or clear of it.
        if (r.end.z < -0.01f && r.end.x > 2.0f + 1e-3f) {
            EXPECT_GE(r.end.x, 3.5f + 0.5f - 1e-3f) << "inside the block";
        }
        if (!c.passes) {
            EXPECT_LE(r.end.x, 2.0f + 1e-3f);
            EXPECT_LT(r.end.z, c.startZ - 5.0f) << "slides along the face, away from the corner";
        }
    }
}

// A gain the content got wrong is reported and the plain slide used.
TEST(CharacterMotor, AnUnusableWallSlideGainIsReportedAndTheSlideIsPlain) {
    for (float gain : {0.0f, -3.0f, 0.5f, 1000.0f, std::nanf("")}) {
        SCOPED_TRACE(gain);
        PhysicsWorld world;
        test::AddFloor(world);
        AddBody(world, BodyType::Static, {3, 2, 0}, ShapeDesc::Box({0.5f, 2, 40}));
        MoverSettings settings = Capsule();
        settings.wallSlideGain = gain;
        log::Capture capture;
        CharacterMotor mover(world, settings, {1.0f, 0.01f, 0});
        EXPECT_TRUE(capture.Contains("wallSlideGain")) << "named in the error";
        EXPECT_EQ(mover.settings().wallSlideGain, 1.0f);
        const WalkResult r = WalkFor(mover, {std::cos(0.5f), 0, std::sin(0.5f)});
        EXPECT_LE(r.maxX, 2.0f + 1e-3f);
        EXPECT_GT(r.end.z, 0.0f);
    }
}

// Walking diagonally into an inside corner stops there, out of both walls,
// without jittering along either.
TEST(CharacterMotor, StandsStillInAnInsideCorner) {
    for (float degrees : {45.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        PhysicsWorld world;
        test::AddFloor(world);
        AddBody(world, BodyType::Static, {3, 2, 0}, ShapeDesc::Box({0.5f, 2, 10}));  // x = 2.5
        AddBody(world, BodyType::Static, {0, 2, 3}, ShapeDesc::Box({10, 2, 0.5f}));  // z = 2.5
        MoverSettings settings = Capsule();
        settings.wallSlideGain = 3;
        CharacterMotor mover(world, settings, {0, 0.01f, 0});
        const float a = glm::radians(degrees);
        const WalkResult r = WalkFor(mover, {std::cos(a), 0, std::sin(a)});
        EXPECT_NEAR(r.end.x, 2.0f, 0.03f);
        EXPECT_NEAR(r.end.z, 2.0f, 0.03f);
        EXPECT_LE(r.end.x, 2.0f + 1e-3f);
        EXPECT_LE(r.end.z, 2.0f + 1e-3f);
        EXPECT_LT(r.lastSecondDrift, 0.01f);
        EXPECT_TRUE(r.alwaysGrounded);
    }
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
