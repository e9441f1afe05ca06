// The main camera in the shipped city: backed against a tower, at the
// district's edge, under a stomp's shake, the robot stays in sight (nothing
// fixed on the line from the camera to its follow point), the camera stays
// inside the district and the view stays level.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/physics_service.h"
#include "game/level/game_manager.h"
#include "game/player/shake_object.h"
#include "kits/camera/follow_camera.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

TEST(CameraInTheCity, ShakenOrNotTheCameraKeepsTheRobotInSightAndLevel) {
    struct Case {
        const char* name;
        int level;  // level index
        glm::vec3 robot;
        float heading;
    };
    const Case cases[] = {
        // The tower at (-41, -41) on the downtown levels: its north face at z = -31.3.
        {"backed against a downtown tower", 6, {-41, 0, -30}, 0},
        {"beside a downtown tower's corner", 6, {-31, 0, -30}, 30},
        {"facing the tower", 6, {-41, 0, -30}, 180},
        // The district's edge walls stand at x, z = +-150.
        {"backed against the east edge", 4, {148.5f, 0, 0}, -90},
        {"backed into the north-west corner", 4, {-148.5f, 0, 148.5f}, 135},
        {"beside the south edge", 4, {20, 0, -148.5f}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayTest t;
        ASSERT_TRUE(t.Play(c.level));
        t.Advance(0.5);
        GameObject& robot = t.Object("/Players/Robot");
        robot.transform().SetPosition(c.robot);
        robot.transform().SetEulerAngles({0, c.heading, 0});
        GameObject& cam = t.Object("/Main Camera");
        auto* follow = cam.GetComponent<FollowCamera>();
        auto* shake = cam.GetComponent<game::ShakeObject>();
        ASSERT_NE(follow, nullptr);
        ASSERT_NE(shake, nullptr);
        PhysicsService& physics = PhysicsService::Of(t.engine().activeScene());
        int bad = 0;
        for (int frame = 0; frame < 240 && bad == 0; ++frame) {
            if (frame % 40 == 0) shake->ShakeCamera(2.0f, 0.5f);  // the stomp's
            t.Frames(1);
            const glm::vec3 at = cam.transform().position();
            const glm::vec3 figure = follow->target()->position();
            RaycastHit hit;
            if (physics.SphereCastStatic(at, figure, 0.01f, hit)) {
                ADD_FAILURE() << "frame " << frame << ": the line to the robot is cut at "
                              << hit.point.x << ", " << hit.point.y << ", " << hit.point.z;
                ++bad;
            }
            if (std::abs(at.x) > 150.0f || std::abs(at.z) > 150.0f || at.y < 0.0f) {
                ADD_FAILURE() << "frame " << frame << ": outside the district at " << at.x << ", "
                              << at.y << ", " << at.z;
                ++bad;
            }
            if (std::abs(cam.transform().right().y) > 1e-4f || cam.transform().up().y <= 0.0f) {
                ADD_FAILURE() << "frame " << frame << ": the view is rolled";
                ++bad;
            }
        }
    }
}

// The croc's follow point hangs 3 m behind it: backed against a harbour
// warehouse, that point is inside the wall, and the camera must still be
// placed from where the croc can be seen.
TEST(CameraInTheCity, TheCrocBackedAgainstAWarehouseStaysInSight) {
    GameplayTest t;
    ASSERT_TRUE(t.Play(5));  // a harbour level: the croc fills the beast slot
    t.Advance(0.5);
    t.gm().Transformation(0);
    t.Advance(2.6);
    GameObject& croc = t.Object("/Players/CrocSlot/Rhino");
    ASSERT_TRUE(croc.activeInHierarchy());
    // The warehouse at (-79, -41): its north face at z = -31.
    croc.transform().SetPosition({-79, 0, -29.6f});
    croc.transform().SetEulerAngles({0, 0, 0});
    GameObject& cam = t.Object("/Main Camera");
    auto* follow = cam.GetComponent<FollowCamera>();
    ASSERT_EQ(follow->target(), croc.transform().GetChild(0));
    PhysicsService& physics = PhysicsService::Of(t.engine().activeScene());
    for (int frame = 0; frame < 120; ++frame) {
        t.Frames(1);
        const glm::vec3 at = cam.transform().position();
        // The middle of the croc's back, 2 m over its origin.
        const glm::vec3 back = croc.transform().position() + glm::vec3(0, 2, 0);
        RaycastHit hit;
        ASSERT_FALSE(physics.SphereCastStatic(at, back, 0.01f, hit))
            << "frame " << frame << ": the croc is hidden behind " << hit.point.z;
        ASSERT_GT(at.z, -31.0f) << "frame " << frame << ": the camera is in the warehouse";
    }
}

}  // namespace
}  // namespace ss::test
