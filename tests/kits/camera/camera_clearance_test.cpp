// The follow camera against the level: whatever stands around the robot,
// nothing fixed comes between the camera and the robot's follow point, and
// the view stays level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "kits/camera/follow_camera.h"
#include "kits/register_kit_types.h"
#include "tests/engine/physics/physics_scene_fixture.h"

namespace ss::test {
namespace {

struct Box {
    glm::vec3 center;
    glm::vec3 size;
};

// The gameplay scene's robot: its follow point 4 m up, the camera 12 m
// behind and 6 m above it.
struct RobotAndCamera {
    PhysicsScene world;
    GameObject* robot = nullptr;
    Transform* follow = nullptr;
    FollowCamera* cam = nullptr;

    RobotAndCamera(glm::vec3 at, float heading, const std::vector<Box>& level) {
        RegisterKitTypes();
        world.Floor();
        int n = 0;
        for (const Box& b : level) world.Wall("Building" + std::to_string(n++), b.center, b.size);
        robot = &world.Object("Robot", at);
        robot->transform().SetEulerAngles({0, heading, 0});
        follow = &world.Object("FollowPoint", {0, 0, 0}, &robot->transform()).transform();
        follow->SetLocalPosition({0, 4, 0});
        GameObject& camObject = world.Object("Main Camera", at + glm::vec3(0, 8, -14));
        cam = &camObject.AddComponent<FollowCamera>();
        cam->SetTarget(follow);
    }
    Transform& camera() { return cam->transform(); }

    // Nothing fixed on the line from the camera to the follow point, and no
    // fixed geometry within the near plane's reach of the camera.
    std::string Blocked() {
        const glm::vec3 from = camera().position();
        const glm::vec3 to = follow->position();
        RaycastHit hit;
        const float d = glm::distance(from, to);
        if (d > 1e-3f && world.physics().Raycast(from, to - from, d, hit)) {
            return "line cut by " + hit.collider->gameObject().name();
        }
        for (Collider* c : world.physics().OverlapSphere(from, 0.3f, false)) {
            return "camera inside " + c->gameObject().name();
        }
        return "";
    }
    // Roll: the camera's right stays level and its up points up.
    bool Level() { return std::abs(camera().right().y) < 1e-4f && camera().up().y > 0.0f; }
};

TEST(CameraClearance, NothingFixedComesBetweenTheCameraAndTheRobot) {
    struct Case {
        const char* name;
        glm::vec3 robot;
        float heading;  // degrees; 0 faces +z, so the camera wants to stand at z - 12
        std::vector<Box> level;
        bool pulledIn;  // the camera must come nearer than it wants
        // Metres the camera ends above the follow point at least: blocked
        // behind, it looks down on the robot from over its shoulders.
        float above = 0.0f;
        // Under a ceiling: the least distance it ends at from the follow
        // point (it swings down to level rather than coming in close).
        float atLeast = -1.0f;
    };
    const std::vector<Case> cases = {
        {"open ground", {0, 0, 0}, 0, {}, false},
        {"building between", {0, 0, 0}, 0, {{{0, 10, -7}, {16, 20, 4}}}, true},
        {"building beside the camera", {0, 0, 0}, 0, {{{9, 10, -12}, {10, 20, 10}}}, false},
        {"building behind the camera", {0, 0, 0}, 0, {{{0, 10, -25}, {16, 20, 6}}}, false},
        {"building beside the robot", {0, 0, 0}, 0, {{{5, 10, 0}, {6, 20, 6}}}, false},
        {"robot against a wall", {0, 0, 1.1f}, 0, {{{0, 20, -5}, {40, 40, 10}}}, true, 1.0f},
        {"robot facing the wall", {0, 0, -1.1f}, 0, {{{0, 20, 5}, {40, 40, 10}}}, false},
        {"outside corner", {2, 0, 2}, 45, {{{-5, 10, -5}, {10, 20, 10}}}, true},
        {"inside corner",
         {-8, 0, -8},
         45,
         {{{0, 10, -15}, {30, 20, 10}}, {{-15, 10, 0}, {10, 20, 30}}},
         true},
        // Under a ceiling the camera swings down to level behind the robot
        // rather than coming in.
        {"low ceiling", {0, 0, 0}, 0, {{{0, 7.5f, -5}, {20, 1, 30}}}, false, 0.0f, 12.0f},
        {"ceiling just over the robot's head",
         {0, 0, 0},
         0,
         {{{0, 4.8f, -5}, {20, 1, 30}}},
         true,
         -0.5f,
         10.0f},
        {"district edge wall", {0, 0, 145}, 180, {{{0, 30, 151}, {304, 61, 2}}}, true},
        {"between two towers",
         {0, 0, 0},
         0,
         {{{-4.5f, 20, -10}, {6, 40, 8}}, {{4.5f, 20, -10}, {6, 40, 8}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RobotAndCamera s(c.robot, c.heading, c.level);
        s.world.Frames(1);
        s.cam->SnapToTarget();
        float mostPulled = 0.0f;
        for (int frame = 0; frame < 100; ++frame) {
            s.world.Frames(1);
            const std::string blocked = s.Blocked();
            EXPECT_EQ(blocked, "") << "frame " << frame;
            EXPECT_TRUE(s.Level()) << "frame " << frame;
            if (!blocked.empty() || !s.Level()) break;
            mostPulled = std::max(mostPulled, s.cam->pulledIn());
        }
        EXPECT_EQ(mostPulled > 0.5f, c.pulledIn) << mostPulled;
        EXPECT_GE(s.camera().position().y - s.follow->position().y, c.above);
        // The figure is ahead of the camera, not behind or beside it.
        const glm::vec3 toRobot = glm::normalize(s.follow->position() - s.camera().position());
        EXPECT_GT(glm::dot(s.camera().forward(), toRobot), 0.8f);
        const float distance = glm::distance(s.camera().position(), s.follow->position());
        if (c.atLeast >= 0.0f) {
            EXPECT_GE(distance, c.atLeast);
        } else if (!c.pulledIn) {
            EXPECT_NEAR(glm::distance(s.camera().position(), s.follow->position()),
                        std::sqrt(12.0f * 12.0f + 6.0f * 6.0f), 0.05f);
        }
    }
}

// Walking out from behind a building: the camera comes in at once while the
// building is in the way, then goes back out over about a second, never in
// a jump.
TEST(CameraClearance, EasesBackOutOnceTheWayIsClear) {
    // The building ends at x = 8; the robot walks +x past it, facing +z.
    RobotAndCamera s({0, 0, 0}, 0, {{{0, 10, -7}, {16, 20, 4}}});
    s.world.Frames(1);
    s.cam->SnapToTarget();
    float last = s.cam->pulledIn();
    EXPECT_GT(last, 5.0f);
    bool easing = false;
    int clearFrames = 0;
    for (int frame = 0; frame < 300; ++frame) {
        s.robot->transform().SetPosition(s.robot->transform().position() + glm::vec3(0.1f, 0, 0));
        s.world.Frames(1);
        ASSERT_EQ(s.Blocked(), "") << "frame " << frame;
        const float pull = s.cam->pulledIn();
        if (pull < last) {
            easing = true;
            // 3 per second at 0.02 s a frame: under 6 % of the pull a frame.
            EXPECT_LE(last - pull, 0.06f * last + 1e-3f) << "frame " << frame;
        }
        if (pull < 0.01f) ++clearFrames;
        last = pull;
    }
    EXPECT_TRUE(easing);
    EXPECT_GT(clearFrames, 0) << "back out at full distance in the end";
}

// A robot moved far at once (a form switch, a restart) without a snap: the
// camera eases across the city towards it, pulled in by everything on the
// way, and never stands past the robot while the wanted place comes nearer.
TEST(CameraClearance, FollowsAFarJumpWithoutPassingTheRobot) {
    RobotAndCamera s({0, 0, 0}, 0, {{{0, 10, 40}, {30, 20, 6}}, {{0, 30, 96}, {40, 60, 2}}});
    s.world.Frames(1);
    s.cam->SnapToTarget();
    // Backed against the far wall (its face at z = 95), the building between.
    s.robot->transform().SetPosition({0, 0, 93.5f});
    s.robot->transform().SetEulerAngles({0, 180, 0});
    for (int frame = 0; frame < 150; ++frame) {
        s.world.Frames(1);
        EXPECT_EQ(s.Blocked(), "") << "frame " << frame;
        EXPECT_LT(s.camera().position().z, 95.0f) << "frame " << frame;
        EXPECT_TRUE(s.Level()) << "frame " << frame;
    }
    EXPECT_NEAR(s.camera().position().z, 94.5f, 0.05f) << "against the wall in the end";
}

// Paused (time scale 0) mid-way out from behind a building: the camera holds
// still, then carries on easing out when play resumes.
TEST(CameraClearance, HoldsStillWhilePaused) {
    RobotAndCamera s({0, 0, 0}, 0, {{{0, 10, -7}, {16, 20, 4}}});
    s.world.Frames(1);
    s.cam->SnapToTarget();
    s.robot->transform().SetPosition({12, 0, 0});  // clear of the building now
    s.world.Frames(10);
    const float pull = s.cam->pulledIn();
    ASSERT_GT(pull, 1.0f) << "still on its way out";
    const glm::vec3 at = s.camera().position();
    const glm::quat facing = s.camera().rotation();
    s.world.engine.time().timeScale = 0.0f;
    s.world.Frames(30);
    EXPECT_EQ(s.camera().position(), at);
    EXPECT_EQ(s.camera().rotation(), facing);
    EXPECT_EQ(s.cam->pulledIn(), pull);
    s.world.engine.time().timeScale = 1.0f;
    s.world.Frames(10);
    EXPECT_LT(s.cam->pulledIn(), pull);
    EXPECT_EQ(s.Blocked(), "");
}

// A camera already pulled in as its form switches elsewhere snaps to the new
// place at full distance, not at the old pull.
TEST(CameraClearance, SnappingToAnOpenPlaceForgetsThePull) {
    RobotAndCamera s({0, 0, 1.1f}, 0, {{{0, 20, -5}, {40, 40, 10}}});
    s.world.Frames(1);
    s.cam->SnapToTarget();
    EXPECT_GT(s.cam->pulledIn(), 5.0f);
    s.robot->transform().SetPosition({0, 0, 60});
    s.cam->SnapToTarget();
    EXPECT_EQ(s.cam->pulledIn(), 0.0f);
    EXPECT_NEAR(s.camera().position().z, 48.0f, 1e-3f);
}

}  // namespace
}  // namespace ss::test
