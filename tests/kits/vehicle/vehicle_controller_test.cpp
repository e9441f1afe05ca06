// The vehicle kit on a physics world: a car of the game's tuning on a flat
// ground, driven through the virtual input for a fixed number of frames.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/input/input_state.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "kits/register_kit_types.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/vehicle_controller.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Track {
    Track() {
        RegisterKitTypes();
        Scene& s = engine.activeScene();
        GameObject& ground = s.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({600, 1, 600});
        // A wall across the way at z = 60.
        wall = &s.CreateObject("Wall");
        wall->transform().SetPosition({0, 2, 60});
        wall->AddComponent<BoxCollider>().SetSize({40, 4, 1});
        wall->SetActive(false);

        car = &s.CreateObject("Car");
        car->transform().SetPosition({0, 0.3f, 0});
        Rigidbody& body = car->AddComponent<Rigidbody>();
        body.SetMass(800.0f);
        body.SetDrag(0.05f);
        body.SetAngularDrag(0.6f);
        BoxCollider& box = car->AddComponent<BoxCollider>();
        box.SetCenter({0, 0.95f, 0});
        box.SetSize({2.0f, 0.9f, 4.4f});
        drive = &car->AddComponent<VehicleController>();
        const glm::vec3 hubs[4] = {{-0.95f, 0.45f, 1.45f},
                                   {0.95f, 0.45f, 1.45f},
                                   {-0.95f, 0.45f, -1.45f},
                                   {0.95f, 0.45f, -1.45f}};
        for (const glm::vec3& h : hubs) {
            GameObject& w = s.CreateObject("Wheel", &car->transform());
            w.transform().SetLocalPosition(h);
            drive->wheels.emplace_back(&w.transform());
        }
    }
    void Run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Degrees, turning towards +x positive.
    float Heading() const {
        const glm::vec3 f = car->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    InputState& input() { return engine.input(); }

    Engine engine;
    GameObject* car = nullptr;
    GameObject* wall = nullptr;
    VehicleController* drive = nullptr;
};

TEST(VehicleController, SettlesOnItsSpringsWithTheWheelsOnTheGround) {
    Track t;
    t.Run(2.0);
    ASSERT_NE(t.drive->vehicle(), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(t.drive->vehicle()->wheelOnGround(i)) << i;
    // The hubs rest a wheel radius above the ground, the springs a little
    // compressed by the car's weight.
    EXPECT_NEAR(t.car->transform().position().y, -0.08f, 0.05f);
    EXPECT_NEAR(t.drive->wheels[0]->position().y, 0.45f, 0.04f);
    EXPECT_NEAR(std::abs(t.drive->speed()), 0.0f, 0.05f);
    EXPECT_NEAR(t.car->transform().position().z, 0.0f, 0.05f) << "the coasting brake holds it";
}

TEST(VehicleController, AcceleratesSteersAndBrakes) {
    Track t;
    t.Run(1.0);
    // Full throttle, straight: about 7 m/s^2 from rest (2 x 3000 N on 800 kg,
    // less drag and rolling).
    t.input().SetAxis("Vertical", 1.0f);
    t.Run(3.0);
    const float v3 = t.drive->speed();
    const glm::vec3 p3 = t.car->transform().position();
    EXPECT_NEAR(v3, 21.0f, 1.5f);
    EXPECT_NEAR(p3.z, 32.0f, 3.0f);
    EXPECT_NEAR(p3.x, 0.0f, 0.05f) << "straight";
    EXPECT_NEAR(t.Heading(), 0.0f, 0.5f);
    // The wheels roll forward with the car.
    const float roll =
        glm::degrees(2.0f * std::acos(std::clamp(std::abs(glm::dot(t.drive->wheels[2]->rotation(),
                                                                   t.car->transform().rotation())),
                                                 0.0f, 1.0f)));
    EXPECT_GT(roll, 0.0f);

    // Steer right while keeping the throttle: the heading swings towards +x.
    t.input().SetAxis("Horizontal", 1.0f);
    t.Run(1.0);
    EXPECT_GT(t.Heading(), 30.0f);
    EXPECT_LT(t.Heading(), 120.0f);
    EXPECT_GT(t.car->transform().position().x, 2.0f);
    t.input().SetAxis("Horizontal", 0.0f);

    // Full brake: the car stops within a short distance and then backs up.
    t.input().SetAxis("Vertical", -1.0f);
    const glm::vec3 atBrake = t.car->transform().position();
    float v = t.drive->speed();
    int frames = 0;
    while (v > 0.2f && frames < 600) {
        t.engine.Frame(kFrame);
        v = t.drive->speed();
        ++frames;
    }
    EXPECT_LT(frames, 360) << "stops within 6 s";
    EXPECT_LT(glm::distance(atBrake, t.car->transform().position()), 45.0f);
    t.Run(2.0);
    EXPECT_LT(t.drive->speed(), -1.0f) << "held brake at a standstill reverses";
    EXPECT_GT(t.drive->speed(), -t.drive->maxReverseSpeed - 0.5f);
}

TEST(VehicleController, HeldBrakeReversesUpToTheReverseCapAndNoFaster) {
    // Uncapped, the reverse force (half of full throttle's) would carry
    // the car past 20 m/s backwards in 8 s; capped, it settles at the cap and
    // holds there.
    for (float cap : {10.0f, 5.0f}) {
        SCOPED_TRACE("cap " + std::to_string(cap));
        Track t;
        t.drive->maxReverseSpeed = cap;
        t.Run(1.0);
        t.input().SetAxis("Vertical", -1.0f);
        t.Run(8.0);
        const float settled = t.drive->speed();
        EXPECT_NEAR(settled, -cap, 0.6f) << "reached the cap";
        const float z = t.car->transform().position().z;
        t.Run(4.0);
        EXPECT_NEAR(t.drive->speed(), -cap, 0.6f) << "and stays there";
        // Four more seconds at the cap: about 4 x cap metres backwards.
        EXPECT_NEAR(t.car->transform().position().z - z, -4.0f * cap, 0.15f * 4.0f * cap);
    }
}

TEST(VehicleController, SteeringLimitShrinksWithSpeedAndMovesAtItsRate) {
    Track t;
    struct Case {
        float speed, limit;
    };
    for (Case c : {Case{0, 32}, Case{15, 20}, Case{30, 8}, Case{60, 8}, Case{-15, 20}})
        EXPECT_NEAR(t.drive->SteerLimitAt(c.speed), c.limit, 1e-4f) << c.speed;
    t.Run(0.5);
    t.input().SetAxis("Horizontal", -1.0f);
    t.Run(0.1);
    // 120 degrees a second: about 12 after 0.1 s, on its way to -32.
    EXPECT_NEAR(glm::degrees(t.drive->steeringAngle()), -12.0f, 1.5f);
    t.Run(0.5);
    EXPECT_NEAR(glm::degrees(t.drive->steeringAngle()), -32.0f, 0.5f);
}

TEST(VehicleController, DriveCanvasButtonsAndTriggersDriveToo) {
    Track t;
    t.Run(0.5);
    t.input().SetButton("Throttle", true);
    t.input().SetButton("SteerLeft", true);
    t.Run(2.0);
    EXPECT_GT(t.drive->speed(), 6.0f);
    EXPECT_LT(t.Heading(), -10.0f) << "left turns towards -x";
    t.input().SetButton("Throttle", false);
    t.input().SetButton("SteerLeft", false);
    t.input().SetAxis("TriggerLeft", 1.0f);
    t.Run(3.0);
    EXPECT_LT(t.drive->throttle(), 1e-6f);
    EXPECT_EQ(t.drive->brake(), 1.0f);
    EXPECT_LT(std::abs(t.drive->speed()), 10.0f);
}

TEST(VehicleController, AWallStopsTheCar) {
    Track t;
    t.wall->SetActive(true);
    t.Run(0.5);
    t.input().SetAxis("Vertical", 1.0f);
    t.Run(6.0);
    EXPECT_LT(t.car->transform().position().z, 60.0f - 2.2f + 0.3f) << "not through the wall";
}

TEST(VehicleController, SwitchedOffAndOnItDrivesAgain) {
    Track t;
    t.Run(0.5);
    t.car->SetActive(false);
    t.Run(0.2);
    t.car->SetActive(true);
    t.input().SetAxis("Vertical", 1.0f);
    t.Run(2.0);
    EXPECT_GT(t.drive->speed(), 7.0f);
}

TEST(ChaseCamera, JumpsBehindTheCarWhenSwitchedOnAndSwingsRoundAfterIt) {
    Track t;
    GameObject& camObject = t.engine.activeScene().CreateObject("DriveCamera");
    camObject.SetActive(false);
    ChaseCamera& cam = camObject.AddComponent<ChaseCamera>();
    cam.target = &t.car->transform();
    t.car->transform().SetEulerAngles({0, 90, 0});
    t.Run(0.5);
    camObject.SetActive(true);
    const glm::vec3 car = t.car->transform().position();
    EXPECT_LT(glm::distance(camObject.transform().position(),
                            car + glm::vec3(-cam.distance, cam.height, 0)),
              0.05f);
    // The car turns round at once: the rig follows over a second or so.
    t.car->transform().SetEulerAngles({0, 0, 0});
    t.engine.Frame(kFrame);
    EXPECT_LT(camObject.transform().position().z, car.z - 0.0f + 1.0f);
    t.Run(3.0);
    const glm::vec3 now = t.car->transform().position();
    EXPECT_LT(glm::distance(camObject.transform().position(),
                            now + glm::vec3(0, cam.height, -cam.distance)),
              0.5f);
}

}  // namespace
}  // namespace ss::test
