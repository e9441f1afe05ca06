// The traffic of the shipped gameplay scene: cars of both kinds drive on the
// street grid's lanes around the camera, stop for something standing in
// their lane and drive on when it goes, and a car sent to the parking
// position is parked and is the next one reused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components/camera_component.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/combat/car_damage.h"
#include "game/combat/car_damage_new.h"
#include "game/level/game_manager.h"
#include "game/player/shake_object.h"
#include "game/ui/ui_manager.h"
#include "kits/camera/follow_camera.h"
#include "kits/traffic/traffic_spawner.h"
#include "kits/traffic/traffic_vehicle.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

class TrafficInPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        // Level index 1 starts at once.
        ASSERT_TRUE(play.Play(1));
        spawner = play.Object("/TrafficSpawner").GetComponent<TrafficSpawner>();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(spawner->flow(), nullptr) << "the street grid gave a lane graph";
    }

    // A driving car on a road lane with `free` metres of its lane ahead.
    int DrivingCar(float free) {
        const TrafficFlow& flow = *spawner->flow();
        for (int i = 0; i < flow.capacity(); ++i) {
            const TrafficCarState& c = flow.car(i);
            if (!c.active || flow.graph().lane(c.lane).junction >= 0) continue;
            if (c.speed < 3.0f || flow.graph().lane(c.lane).length() - c.s < free) continue;
            if (flow.GapAhead(i) < free + 5.0f) continue;
            return i;
        }
        return -1;
    }

    // A driving car of the older (saloon) or newer (hatchback) kind.
    int DrivingOfKind(bool newer) {
        for (int i = 0; i < spawner->poolSize; ++i) {
            GameObject* car = spawner->car(i);
            if (!car || !spawner->flow()->car(i).active) continue;
            if ((car->GetComponent<game::CarDamageNew>() != nullptr) == newer) return i;
        }
        return -1;
    }

    GameplayTest play;
    TrafficSpawner* spawner = nullptr;
};

// Every road strip of the grid: a point is on the road when it is within a
// road's half width of its line.
bool OnTheGrid(const glm::vec3& p) {
    auto near = [](float v) {
        for (float line : {-120.0f, -60.0f, 0.0f, 60.0f, 120.0f}) {
            const float half = line == 0.0f ? 6.0f : 4.5f;
            if (std::abs(v - line) <= half) return true;
        }
        return false;
    };
    return near(p.x) || near(p.z);
}

TEST_F(TrafficInPlay, CarsOfBothKindsDriveOnTheRoadsUpToThePopulation) {
    play.Advance(20.0);
    EXPECT_EQ(spawner->activeCars(), spawner->population);
    int saloons = 0, hatches = 0;
    for (int i = 0; i < spawner->poolSize; ++i) {
        GameObject* car = spawner->car(i);
        ASSERT_NE(car, nullptr);
        if (!car->activeInHierarchy()) continue;
        EXPECT_TRUE(OnTheGrid(car->transform().position()))
            << car->Path() << " at " << car->transform().position().x << ", "
            << car->transform().position().z;
        if (car->CompareTag("TrafficCar"))
            ++hatches;
        else if (car->transform().Find("Body"))
            ++saloons;
    }
    EXPECT_GT(saloons, 0);
    EXPECT_GT(hatches, 0);
}

TEST_F(TrafficInPlay, StopsForAWallInItsLaneAndDrivesOnWhenItGoes) {
    play.Advance(8.0);
    int slot = DrivingCar(24.0f);
    for (int i = 0; i < 600 && slot < 0; ++i) {
        play.Frames(1);
        slot = DrivingCar(24.0f);
    }
    ASSERT_GE(slot, 0) << "a car driving on a free stretch";
    const TrafficFlow& flow = *spawner->flow();
    const LanePoint at = flow.Ahead(slot, 20.0f);
    GameObject& wall = play.engine().activeScene().CreateObject("Wall");
    wall.transform().SetPosition({at.position.x, 1.5f, at.position.y});
    wall.AddComponent<BoxCollider>().SetSize({6, 3, 6});
    const int lane = flow.car(slot).lane;
    play.Advance(8.0);
    EXPECT_LT(flow.car(slot).speed, 0.05f) << "stopped in front of the wall";
    const glm::vec3 car = spawner->car(slot)->transform().position();
    const float toWall = glm::distance(glm::vec2(car.x, car.z), at.position);
    EXPECT_GT(toWall, 3.0f + 2.3f) << "short of the wall's face";
    EXPECT_LT(toWall, 3.0f + 2.3f + 6.0f) << "close to it";
    EXPECT_EQ(flow.car(slot).lane, lane);

    play.engine().Destroy(wall);
    const float odometer = flow.car(slot).odometer;
    play.Advance(3.0);
    EXPECT_GT(flow.car(slot).odometer, odometer + 10.0f) << "drives on once the wall is gone";
}

TEST_F(TrafficInPlay, ACarSentToTheParkingPositionIsParkedAndReusedFirst) {
    play.Advance(20.0);
    const int slot = DrivingCar(0.0f);
    ASSERT_GE(slot, 0);
    GameObject* car = spawner->car(slot);
    const int parked = spawner->parkedCars();
    const int population = spawner->population;
    // What a destroyed car's recycling does; one car fewer is wanted for now,
    // so it stays parked.
    spawner->SetPopulation(population - 1);
    car->transform().SetPosition(spawner->parkingPosition());
    play.Frames(1);
    EXPECT_FALSE(car->activeInHierarchy());
    EXPECT_FALSE(spawner->flow()->car(slot).active);
    EXPECT_EQ(spawner->parkedCars(), parked + 1);
    // One more wanted again: the next car placed is this one.
    spawner->SetPopulation(population);
    for (int i = 0; i < 600 && !spawner->flow()->car(slot).active; ++i) play.Frames(1);
    EXPECT_TRUE(spawner->flow()->car(slot).active);
    EXPECT_TRUE(car->activeInHierarchy());
    EXPECT_EQ(spawner->parkedCars(), parked);
    EXPECT_GT(glm::distance(car->transform().position(), spawner->parkingPosition()), 100.0f);
}

TEST_F(TrafficInPlay, DestroyedCarsOfBothKindsScoreAndComeBackWholeFromTheParking) {
    play.Advance(20.0);
    const int saloon = DrivingOfKind(false), hatch = DrivingOfKind(true);
    ASSERT_GE(saloon, 0);
    ASSERT_GE(hatch, 0);
    auto& older = *spawner->car(saloon)
                       ->transform()
                       .Find("Body")
                       ->gameObject()
                       .GetComponent<game::CarDamage>();
    auto& newer = *spawner->car(hatch)->GetComponent<game::CarDamageNew>();
    const glm::vec4 paint = older.gameObject().GetComponent<MeshRenderer>()->color;
    const int points = play.ui().currentPoints;
    older.ReduceEnemyHealth(40.0f);
    newer.ReduceEnemyHealth(40.0f);
    EXPECT_EQ(play.ui().currentPoints, points + 20);
    const glm::vec3 wreckAt = spawner->car(saloon)->transform().position();
    const glm::vec3 hatchAt = spawner->car(hatch)->transform().position();
    play.Advance(2.0);
    EXPECT_FALSE(spawner->flow()->car(saloon).active) << "the wreck stands";
    EXPECT_LT(glm::distance(spawner->car(saloon)->transform().position(), wreckAt), 0.01f);
    EXPECT_NE(older.gameObject().GetComponent<MeshRenderer>()->color, paint) << "scorched";
    EXPECT_GT(glm::distance(spawner->car(hatch)->transform().position(), hatchAt), 1.0f)
        << "parked at once (and perhaps placed again already)";
    EXPECT_EQ(newer.health, 40.0f);
    play.Advance(1.5);
    EXPECT_FALSE(spawner->car(saloon)->activeInHierarchy()) << "parked after 3 s";
    EXPECT_EQ(older.gameObject().GetComponent<MeshRenderer>()->color, paint);
    // Both are the next spare cars the traffic takes.
    spawner->SetPopulation(spawner->population + 2);
    for (int i = 0;
         i < 900 && !(spawner->flow()->car(saloon).active && spawner->flow()->car(hatch).active);
         ++i)
        play.Frames(1);
    EXPECT_TRUE(spawner->flow()->car(saloon).active);
    EXPECT_TRUE(spawner->flow()->car(hatch).active);
    EXPECT_EQ(older.health, 40.0f);
    EXPECT_EQ(newer.health, 40.0f);
    EXPECT_TRUE(spawner->car(saloon)->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(TrafficInPlay, ACarStopsShortOfTheRobotInItsLaneAndDrivesOnWhenItStepsAside) {
    play.Advance(8.0);
    int slot = DrivingCar(24.0f);
    for (int i = 0; i < 600 && slot < 0; ++i) {
        play.Frames(1);
        slot = DrivingCar(24.0f);
    }
    ASSERT_GE(slot, 0);
    const TrafficFlow& flow = *spawner->flow();
    const LanePoint at = flow.Ahead(slot, 20.0f);
    GameObject& robot = play.Object("/Players/Robot");
    robot.transform().SetPosition({at.position.x, 0.0f, at.position.y});
    play.Advance(6.0);
    EXPECT_LT(flow.car(slot).speed, 0.05f) << "stopped for the robot";
    const glm::vec3 car = spawner->car(slot)->transform().position();
    const float gap = glm::distance(glm::vec2(car.x, car.z), at.position);
    EXPECT_GT(gap, 1.0f + 2.3f) << "short of the robot's body";
    EXPECT_LT(gap, 1.0f + 2.3f + 6.0f);

    // Off the road to the lane's right, onto the pavement.
    const glm::vec2 aside = at.position + glm::vec2(at.direction.y, -at.direction.x) * 9.0f;
    robot.transform().SetPosition({aside.x, 0.0f, aside.y});
    const float odometer = flow.car(slot).odometer;
    play.Advance(3.0);
    EXPECT_GT(flow.car(slot).odometer, odometer + 10.0f);
}

// Seen through the main camera on a 20:9 phone, the widest screen the game
// plays on: inside the view's frustum and nearer than the haze's end.
bool InView(const Transform& eye, float fieldOfView, const glm::vec3& p) {
    const glm::vec3 to = p - eye.position();
    const float depth = glm::dot(to, eye.forward());
    if (depth < 0.3f || glm::length(to) > 280.0f) return false;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return std::abs(glm::dot(to, eye.right())) <= depth * tanHalf * (20.0f / 9.0f) &&
           std::abs(glm::dot(to, eye.up())) <= depth * tanHalf;
}

// Nose, middle and tail of a car, at its body's height.
bool CarInView(const Transform& eye, float fieldOfView, const glm::vec3& at,
               const glm::quat& facing) {
    const glm::vec3 middle = at + glm::vec3(0, 0.8f, 0);
    const glm::vec3 forward = facing * glm::vec3(0, 0, 1);
    for (float along : {-2.3f, 0.0f, 2.3f})
        if (InView(eye, fieldOfView, middle + forward * along)) return true;
    return false;
}

// The camera sweeps round and travels up and down the avenue while the level
// asks for all its cars, then for two, then for all again: cars come and go
// all the time, but none is parked or placed where the player would see it
// go or come.
TEST_F(TrafficInPlay, NoCarVanishesOrAppearsInTheCamerasView) {
    // No waves: the traffic alone, with nobody to end the level early.
    play.gm().enemies.clear();
    GameObject& camera = play.Object("/Main Camera");
    for (Behaviour* b : {static_cast<Behaviour*>(camera.GetComponent<FollowCamera>()),
                         static_cast<Behaviour*>(camera.GetComponent<game::ShakeObject>())})
        if (b) b->SetEnabled(false);
    const float fov = camera.GetComponent<CameraComponent>()->fieldOfView;
    const int full = spawner->population;
    ASSERT_GT(full, 4);

    const int pool = spawner->poolSize;
    std::vector<char> wasActive(static_cast<size_t>(pool), 0);
    std::vector<glm::vec3> wasAt(static_cast<size_t>(pool));
    std::vector<glm::quat> wasFacing(static_cast<size_t>(pool));
    int parkedUnseen = 0, placedUnseen = 0;
    const int frames = static_cast<int>(90.0 / kFrame);
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f * kFrame);
        if (f == static_cast<int>(30.0 / kFrame)) spawner->SetPopulation(2);
        if (f == static_cast<int>(60.0 / kFrame)) spawner->SetPopulation(full);
        const float z = 100.0f * std::sin(t * 2.0f * glm::pi<float>() / 45.0f);
        camera.transform().SetPositionAndRotation(
            {2.0f, 8.0f, z}, glm::quat(glm::radians(glm::vec3(12.0f, 25.0f * t, 0.0f))));
        play.Frames(1);
        const Transform& eye = camera.transform();
        for (int i = 0; i < pool; ++i) {
            GameObject* car = spawner->car(i);
            ASSERT_NE(car, nullptr);
            const bool active = car->activeInHierarchy();
            const size_t k = static_cast<size_t>(i);
            if (wasActive[k] && !active) {
                // Where it stood a frame ago, as this frame's camera sees it.
                ASSERT_FALSE(CarInView(eye, fov, wasAt[k], wasFacing[k]))
                    << car->Path() << " parked in view at " << t << " s";
                ++parkedUnseen;
            } else if (!wasActive[k] && active) {
                ASSERT_FALSE(
                    CarInView(eye, fov, car->transform().position(), car->transform().rotation()))
                    << car->Path() << " placed in view at " << t << " s";
                ++placedUnseen;
            }
            wasActive[k] = active;
            wasAt[k] = car->transform().position();
            wasFacing[k] = car->transform().rotation();
        }
    }
    EXPECT_EQ(play.engine().time().timeScale, 1.0f) << "played to the end";
    EXPECT_GT(parkedUnseen, 5) << "cars did leave";
    EXPECT_GT(placedUnseen, full) << "cars did come";
}

}  // namespace
}  // namespace ss::test
