// The car's engine sound: its pitch and volume for a speed and a throttle,
// and a car on a flat ground whose engine revs up as it is driven and
// settles back to idle when it stops.
#include "kits/vehicle/vehicle_engine_sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/input/input_state.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "kits/register_kit_types.h"
#include "kits/vehicle/vehicle_controller.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(VehicleEngineSound, PitchAndVolumeClimbWithSpeedAndThrottle) {
    VehicleEngineSound s;  // idle 0.7, top 2.2 at 42 m/s, +0.3 at full throttle
    struct Case {
        const char* what;
        float speed, throttle;
        float pitch, volume;
    };
    const Case cases[] = {
        {"idling", 0.0f, 0.0f, 0.7f, 0.35f},
        {"revving at a standstill", 0.0f, 1.0f, 1.0f, 0.8f},
        {"half speed, coasting", 21.0f, 0.0f, 1.45f, 0.575f},
        {"reversing at half speed", -21.0f, 0.0f, 1.45f, 0.575f},
        {"top speed, full throttle", 42.0f, 1.0f, 2.5f, 0.8f},
        {"past top speed", 80.0f, 0.0f, 2.2f, 0.8f},
        {"a throttle past full counts as full", 0.0f, 3.0f, 1.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(s.PitchFor(c.speed, c.throttle), c.pitch, 1e-5f);
        EXPECT_NEAR(s.VolumeFor(c.speed, c.throttle), c.volume, 1e-5f);
    }
}

TEST(VehicleEngineSound, ADrivenCarRevsUpAndSettlesBackToIdle) {
    RegisterKitTypes();
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({600, 1, 600});
    GameObject& car = scene.CreateObject("Car");
    car.transform().SetPosition({0, 0.3f, 0});
    car.AddComponent<Rigidbody>().SetMass(800.0f);
    BoxCollider& box = car.AddComponent<BoxCollider>();
    box.SetCenter({0, 0.95f, 0});
    box.SetSize({2.0f, 0.9f, 4.4f});
    auto& drive = car.AddComponent<VehicleController>();
    for (glm::vec3 hub : {glm::vec3(-0.95f, 0.45f, 1.45f), glm::vec3(0.95f, 0.45f, 1.45f),
                          glm::vec3(-0.95f, 0.45f, -1.45f), glm::vec3(0.95f, 0.45f, -1.45f)}) {
        GameObject& w = scene.CreateObject("Wheel", &car.transform());
        w.transform().SetLocalPosition(hub);
        drive.wheels.emplace_back(&w.transform());
    }
    GameObject& engineSound = scene.CreateObject("EngineSound", &car.transform());
    auto& source = engineSound.AddComponent<AudioSource>();
    source.SetLoop(true);
    auto& sound = engineSound.AddComponent<VehicleEngineSound>();
    sound.vehicle = &drive;
    sound.source = &source;
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            engine.Frame(kFrame);
    };

    run(1.0);
    EXPECT_NEAR(source.pitch(), sound.idlePitch, 0.02f);
    EXPECT_NEAR(source.volume(), sound.idleVolume, 0.02f);

    engine.input().SetAxis("Vertical", 1.0f);
    run(0.1);
    const float early = source.pitch();
    EXPECT_GT(early, sound.idlePitch) << "the throttle is heard at once";
    EXPECT_LT(early, sound.PitchFor(drive.speed(), 1.0f)) << "eased, not jumped";
    run(3.0);
    ASSERT_GT(drive.speed(), 15.0f);
    EXPECT_NEAR(source.pitch(), sound.PitchFor(drive.speed(), 1.0f), 0.05f);
    EXPECT_GT(source.pitch(), 1.6f);
    EXPECT_NEAR(source.volume(), sound.fullVolume, 0.02f);

    // Off the throttle and braked to a stop: back to idle.
    engine.input().SetAxis("Vertical", 0.0f);
    run(0.5);
    EXPECT_LT(source.pitch(), sound.PitchFor(drive.speed(), 1.0f) - 0.2f);
    engine.input().SetAxis("Vertical", -1.0f);
    for (int i = 0; i < 600 && drive.speed() > 0.1f; ++i) engine.Frame(kFrame);
    engine.input().SetAxis("Vertical", 0.0f);
    run(2.0);
    EXPECT_NEAR(source.pitch(), sound.idlePitch, 0.05f);
}

}  // namespace
}  // namespace ss::test
