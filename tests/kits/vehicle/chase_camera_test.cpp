// The car's camera rig against the level: nothing fixed between the camera
// and the car, whether the car backs up to a wall, drives down a narrow
// street between towers or drives away from the district's edge; never rolled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "kits/register_kit_types.h"
#include "kits/vehicle/chase_camera.h"
#include "tests/engine/physics/physics_scene_fixture.h"

namespace ss::test {
namespace {

struct Box {
    glm::vec3 center;
    glm::vec3 size;
};

TEST(ChaseCameraClearance, TheLevelNeverComesBetweenTheCameraAndTheCar) {
    struct Case {
        const char* name;
        glm::vec3 start;
        float heading;      // degrees; 0 drives along +z
        glm::vec3 perStep;  // the car's motion each frame
        float turnPerStep;  // degrees each frame
        std::vector<Box> level;
    };
    const std::vector<Case> cases = {
        {"parked with its back to a wall",
         {0, 0, 2},
         0,
         {0, 0, 0},
         0,
         {{{0, 10, -3}, {30, 20, 6}}}},
        {"reversing up to a wall", {0, 0, 12}, 0, {0, 0, -0.07f}, 0, {{{0, 10, -3}, {30, 20, 6}}}},
        {"down a street between towers",
         {0, 0, -40},
         0,
         {0, 0, 0.4f},
         0,
         {{{-9, 25, 0}, {12, 50, 80}}, {{9, 25, 0}, {12, 50, 80}}}},
        {"turning round a corner block",
         {-15, 0, -20},
         0,
         {0, 0, 0.3f},
         0.9f,
         {{{4, 10, -20}, {24, 20, 24}}}},
        {"driving away from the district's edge",
         {147, 0, 0},
         -90,
         {0, 0, 0.2f},
         0,
         {{{151, 30, 0}, {2, 61, 304}}}},
        {"under a low bridge", {0, 0, -30}, 0, {0, 0, 0.3f}, 0, {{{0, 4, 0}, {30, 1, 12}}}},
    };
    RegisterKitTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene world;
        world.Floor();
        int n = 0;
        for (const Box& b : c.level) world.Wall("Block" + std::to_string(n++), b.center, b.size);
        GameObject& car = world.Object("PlayerCar", c.start);
        car.transform().SetEulerAngles({0, c.heading, 0});
        GameObject& camObject = world.Object("DriveCamera", {0, 12, -20});
        camObject.SetActive(false);
        ChaseCamera& cam = camObject.AddComponent<ChaseCamera>();
        cam.target = &car.transform();
        camObject.SetActive(true);
        float heading = c.heading;
        for (int frame = 0; frame < 150; ++frame) {
            heading += c.turnPerStep;
            car.transform().SetEulerAngles({0, heading, 0});
            car.transform().SetPosition(car.transform().position() +
                                        car.transform().rotation() * c.perStep);
            world.Frames(1);
            const glm::vec3 at = camObject.transform().position();
            const glm::vec3 pivot = cam.Pivot();
            RaycastHit hit;
            const float d = glm::distance(at, pivot);
            const bool cut = d > 1e-3f && world.physics().Raycast(at, pivot - at, d, hit);
            EXPECT_FALSE(cut) << "frame " << frame << ": cut by "
                              << (cut ? hit.collider->gameObject().name() : "");
            EXPECT_TRUE(world.physics().OverlapSphere(at, 0.3f, false).empty())
                << "frame " << frame << ": the camera is inside the level";
            EXPECT_LT(std::abs(camObject.transform().right().y), 1e-4f) << "frame " << frame;
            EXPECT_GT(camObject.transform().up().y, 0.0f) << "frame " << frame;
            if (cut) break;
        }
    }
}

}  // namespace
}  // namespace ss::test
