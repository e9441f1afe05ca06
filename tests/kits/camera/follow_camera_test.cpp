/*
 * Checks where the follow camera settles, what it looks at, and how it changes targets. Frames are
 * stepped by hand at 60 a second, so the easing does not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "kits/camera/follow_camera.h"
#include "kits/register_kit_types.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FollowCamera, EasesToThePlaceBehindTheTargetAndLooksAtIt) {
    RegisterKitTypes();
    Engine engine;
    GameObject& robot = engine.activeScene().CreateObject("Robot");
    // A child left at its parent's origin, so it moves and turns with the robot.
    GameObject& follow = engine.activeScene().CreateObject("Follow", &robot.transform());
    robot.transform().SetPosition({10, 0, 10});
    // Facing +X: behind is -X.
    robot.transform().SetEulerAngles({0, 90, 0});
    GameObject& camObject = engine.activeScene().CreateObject("Main Camera");
    FollowCamera& cam = camObject.AddComponent<FollowCamera>();
    cam.distance = 10.0f;
    cam.height = 5.0f;
    cam.followSpeed = 4.0f;
    cam.SetTarget(&follow.transform());

    engine.Frame(kFrame);
    // Ten units behind x = 10 along -X, and five up.
    const glm::vec3 want(0, 5, 10);
    EXPECT_GT(glm::distance(camObject.transform().position(), want), 1.0f)
        << "one frame only closes part of the gap";
    for (int i = 0; i < 300; ++i) engine.Frame(kFrame);
    EXPECT_LT(glm::distance(camObject.transform().position(), want), 0.01f);
    // The camera aims two units above the target's origin. The 0.999 limit allows about 2.6
    // degrees, while aiming at the origin itself would be almost 10 degrees off.
    const glm::vec3 toTarget = glm::normalize(glm::vec3(10, 2, 10) - want);
    EXPECT_GT(glm::dot(camObject.transform().forward(), toTarget), 0.999f);

    // A new target (another form) is followed from then on; snapping jumps.
    GameObject& car = engine.activeScene().CreateObject("PlayerCar");
    car.transform().SetPosition({-50, 0, 0});
    cam.SetTarget(&car.transform());
    cam.SnapToTarget();
    // The car is not turned and faces +Z, so behind it is z = -10. No frame has run since
    // SnapToTarget.
    EXPECT_LT(glm::distance(camObject.transform().position(), glm::vec3(-50, 5, -10)), 1e-4f);
}

}  // namespace
}  // namespace ss::test
