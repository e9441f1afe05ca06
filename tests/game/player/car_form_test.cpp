// The car form on the shipped gameplay scene: the player's car on the city's
// own physics world (road collider, buildings, traffic), driven through the
// virtual input it reads in play, ramming an enemy, firing and leaving its
// wreck.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/input/input_state.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/scene.h"
#include "game/combat/civilians_ai.h"
#include "game/combat/enemy_tank.h"
#include "game/combat/ram_damage.h"
#include "game/level/game_manager.h"
#include "game/player/player_car_controller.h"
#include "kits/vehicle/vehicle_controller.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::GameManager;

// Degrees about the vertical, turning towards +x positive.
float Heading(const GameObject& g) {
    const glm::vec3 f = g.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

int Bullets(GameplayTest& t) {
    int n = 0;
    t.engine().activeScene().ForEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.CompareTag("Bullet")) ++n;
    });
    return n;
}

float HeadingChange(float from, float to) {
    float d = to - from;
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

// Level index 4, robot to car; the car stands on its springs where the
// robot stood, on the avenue, nose along it.
struct CarOnTheCity {
    CarOnTheCity() {
        EXPECT_TRUE(t.Play(4));
        t.Advance(0.5);
        t.gm().Transformation(2);
        t.Advance(3.1);
        car = &t.Object("/Players/PlayerCar");
        drive = car->GetComponent<VehicleController>();
        EXPECT_TRUE(car->activeInHierarchy());
        t.Advance(1.5);  // lands and settles on its springs
    }
    InputState& input() { return t.engine().input(); }

    GameplayTest t;
    GameObject* car = nullptr;
    VehicleController* drive = nullptr;
};

TEST(CarForm, AcceleratesSteersAndBrakesOnTheCity) {
    CarOnTheCity c;
    ASSERT_NE(c.drive, nullptr);
    ASSERT_NE(c.drive->vehicle(), nullptr) << "the vehicle is on the city's world";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(c.drive->vehicle()->wheelOnGround(i)) << i;
    const glm::vec3 start = c.car->transform().position();
    const float heading0 = Heading(*c.car);
    EXPECT_NEAR(c.drive->speed(), 0.0f, 0.1f) << "the coasting brake holds it still";

    // Two seconds of full throttle from rest, straight: about 7 m/s^2.
    c.input().SetAxis("Vertical", 1.0f);
    c.t.Frames(120);
    const glm::vec3 p2 = c.car->transform().position();
    EXPECT_NEAR(c.drive->speed(), 14.0f, 1.5f);
    EXPECT_NEAR(glm::distance(glm::vec2(start.x, start.z), glm::vec2(p2.x, p2.z)), 14.0f, 2.0f);
    EXPECT_NEAR(HeadingChange(heading0, Heading(*c.car)), 0.0f, 1.0f);

    // Steering right for a second at speed swings the nose round to the
    // right, within the speed-limited lock.
    c.input().SetAxis("Horizontal", 1.0f);
    c.t.Frames(60);
    const float turned = HeadingChange(heading0, Heading(*c.car));
    EXPECT_GT(turned, 15.0f);
    EXPECT_LT(turned, 90.0f);
    c.input().SetAxis("Horizontal", 0.0f);

    // Full brake: stopped within three seconds and a short way.
    c.input().SetAxis("Vertical", -1.0f);
    const glm::vec3 atBrake = c.car->transform().position();
    int frames = 0;
    while (c.drive->speed() > 0.2f && frames < 600) {
        c.t.Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 180);
    EXPECT_LT(glm::distance(atBrake, c.car->transform().position()), 25.0f);
    c.input().SetAxis("Vertical", 0.0f);
}

TEST(CarForm, RammingATankHurtsItThroughItsOwnDamage) {
    CarOnTheCity c;
    GameObject* templ = c.t.engine().activeScene().FindTemplate("Tank");
    ASSERT_NE(templ, nullptr);
    // A tank 25 m ahead on the car's way.
    const glm::vec3 ahead = c.car->transform().position() + c.car->transform().forward() * 25.0f;
    GameObject& tank = c.t.engine().Instantiate(*templ, glm::vec3(ahead.x, 0.0f, ahead.z),
                                                c.car->transform().rotation());
    c.t.engine().RunPendingStarts();
    auto* enemy = tank.GetComponent<game::EnemyTank>();
    ASSERT_NE(enemy, nullptr);
    const float before = enemy->tankHealth;
    c.input().SetAxis("Vertical", 1.0f);
    c.t.Advance(4.0);
    c.input().SetAxis("Vertical", 0.0f);
    auto* ram = c.car->GetComponent<game::RamDamage>();
    ASSERT_NE(ram, nullptr);
    // About 16 m/s at the blow, 2 per m/s: the speed before the crash
    // counts, not what is left of it after.
    EXPECT_GT(ram->lastDamage, 25.0f);
    EXPECT_NEAR(enemy->tankHealth, before - ram->lastDamage, 1e-3f) << "the tank took the blow";
}

TEST(CarForm, FiresTwinVolleysAndLeavesItsWreck) {
    CarOnTheCity c;
    const int bullets = Bullets(c.t);
    auto* guns = c.car->GetComponent<game::PlayerCarController>();
    ASSERT_NE(guns, nullptr);
    guns->FireBullet(false);  // the argument does not matter
    EXPECT_EQ(Bullets(c.t), bullets + 2);

    c.t.gm().ReducePlayerHealth(c.t.gm().playerHealth);
    c.t.Frames(2);
    EXPECT_EQ(c.t.engine().activeScene().Find("/Players/PlayerCar"), nullptr)
        << "the car is destroyed, not switched off";
}

// The player's report: on the gas, the car does not move, a pedestrian
// standing against its nose. On the shipped city a standing pedestrian
// (its agent stopped, as the first level's stood before they walked) in
// front of the robot when it turns into the car, either just ahead of the
// nose or under it as the car comes down, never holds the car: within two
// seconds of the gas the car is driving on and the pedestrian is out beside
// its way, running.
TEST(CarForm, APedestrianAgainstItsNoseStepsAsideAndTheCarDrivesOn) {
    struct Case {
        const char* name;
        // Metres from the robot to the pedestrian: clear of the robot's body
        // (1 m), within the car's 2.2 m to its nose or just beyond.
        float robotBehind;
    };
    for (const Case& c : {Case{"just ahead of the nose", 2.2f + 0.3f + 0.2f},
                          Case{"under the nose as the car comes down", 1.5f}}) {
        SCOPED_TRACE(c.name);
        GameplayTest t;
        ASSERT_TRUE(t.Play(1));
        t.Advance(0.5);
        GameObject& walker = t.Object("/Civilians/Civilian0");
        auto* agent = walker.GetComponent<NavAgent>();
        auto* ai = walker.GetComponent<game::CiviliansAI>();
        ASSERT_TRUE(agent && ai && agent->isOnNavMesh());
        agent->SetIsStopped(true);
        t.Advance(1.0);
        const glm::vec3 stands = walker.transform().position();
        // The robot on the pavement behind it, facing it along +x.
        Transform& robot = t.gm().robotPlayer->transform();
        robot.SetPositionAndRotation({stands.x - c.robotBehind, 0.0f, stands.z},
                                     glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        t.Frames(2);
        t.gm().Transformation(2);
        t.Advance(3.1);
        GameObject& car = t.Object("/Players/PlayerCar");
        auto* drive = car.GetComponent<VehicleController>();
        ASSERT_TRUE(drive && car.activeInHierarchy());
        t.Advance(1.0);
        const glm::vec3 from = car.transform().position();
        t.engine().input().SetAxis("Vertical", 1.0f);
        t.Advance(2.0);
        t.engine().input().SetAxis("Vertical", 0.0f);
        EXPECT_GT(drive->speed(), 3.0f);
        EXPECT_GT(glm::distance(car.transform().position(), from), 4.0f);
        EXPECT_GT(car.transform().up().y, 0.9f);
        // Out of the car's way: beside its flank, not on its line.
        const glm::vec3 now = walker.transform().position();
        EXPECT_GT(std::abs(now.z - stands.z), 1.2f);
        EXPECT_TRUE(walker.GetComponent<Animator>()->GetBool("isRun")) << "and runs off";
    }
}

}  // namespace
}  // namespace ss::test
