// A stuck car frees itself once the player asks it to go: against a wall,
// its nose on a figure that does not give way, propped on one, on its side
// or roof, high-centred with its wheels off the ground, inside a building,
// backed against a wall. Each car is of the game's tuning on a flat ground
// at a fixed frame time, driven through the virtual input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/input_state.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/triangle_mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "kits/register_kit_types.h"
#include "kits/vehicle/vehicle_controller.h"

namespace ss::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Yard {
    Yard() {
        RegisterKitTypes();
        GameObject& ground = scene().CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({600, 1, 600});
    }
    Scene& scene() { return engine.activeScene(); }
    // The game's car, facing +z with its origin at `at`.
    void PlaceCar(glm::vec3 at, glm::quat rotation) {
        car = &scene().CreateObject("Car");
        car->transform().SetPositionAndRotation(at, rotation);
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
            GameObject& w = scene().CreateObject("Wheel", &car->transform());
            w.transform().SetLocalPosition(h);
            drive->wheels.emplace_back(&w.transform());
        }
    }
    void Wall(glm::vec3 center, glm::vec3 size) {
        GameObject& w = scene().CreateObject("Wall");
        w.transform().SetPosition(center);
        w.AddComponent<BoxCollider>().SetSize(size);
    }
    // A block of flats as the districts build them: a static triangle mesh,
    // hollow, so a car that ends up inside is not pushed out.
    void HollowBlock(glm::vec3 center, glm::vec3 half) {
        std::vector<glm::vec3> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(center + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        const std::vector<uint32_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                             2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        GameObject& b = scene().CreateObject("Flats");
        b.AddComponent<MeshCollider>().SetMesh(TriangleMesh::Create(v, faces));
    }
    // A standing figure that gives way to nothing: a body held on every
    // axis, as the game's pedestrians are.
    void Figure(glm::vec3 feet) {
        GameObject& f = scene().CreateObject("Figure");
        f.transform().SetPosition(feet);
        Rigidbody& body = f.AddComponent<Rigidbody>();
        body.SetMass(70.0f);
        body.SetUseGravity(false);
        body.SetConstraints(126);
        CapsuleCollider& c = f.AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
        c.SetCenter({0, 0.9f, 0});
    }
    void Run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    float Up() const { return car->transform().up().y; }
    bool AllWheelsDown() const {
        const RaycastVehicle* v = drive->vehicle();
        if (!v) return false;
        for (int i = 0; i < 4; ++i)
            if (!v->wheelOnGround(i)) return false;
        return true;
    }
    glm::vec2 Flat() const {
        const glm::vec3 p = car->transform().position();
        return {p.x, p.z};
    }

    Engine engine;
    GameObject* car = nullptr;
    VehicleController* drive = nullptr;
};

glm::quat Roll(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

TEST(VehicleRecovery, AStuckCarIsFreeAndDrivingWithinTwoSecondsOfTheGas) {
    struct Case {
        const char* name;
        std::function<void(Yard&)> make;
        float gas;     // +1 throttle, -1 brake held (reverse)
        bool blocked;  // on its wheels, held by something in its way
    };
    const glm::quat level(1, 0, 0, 0);
    const Case cases[] = {
        {"nose against a wall",
         [&](Yard& y) {
             y.Wall({0, 2, 2.2f + 0.2f + 0.5f}, {12, 4, 1});
             y.PlaceCar({0, 0.1f, 0}, level);
         },
         1.0f, true},
        {"in a corner of two walls",
         [&](Yard& y) {
             y.Wall({0, 2, 2.9f}, {12, 4, 1});
             y.Wall({1.0f + 0.3f + 0.5f, 2, 0}, {1, 4, 12});
             y.PlaceCar({0, 0.1f, 0}, level);
         },
         1.0f, true},
        {"nose against a figure that does not give way",
         [&](Yard& y) {
             y.Figure({0, 0, 2.2f + 0.3f + 0.1f});
             y.PlaceCar({0, 0.1f, 0}, level);
         },
         1.0f, true},
        {"nose propped on a figure it was set down on",
         [&](Yard& y) {
             y.Figure({0, 0, 1.6f});
             y.PlaceCar({0, 1.0f, 0}, level);
         },
         1.0f, false},
        {"on its side, leaning on a wall",
         [&](Yard& y) {
             y.Wall({1.1f, 2, 0}, {1, 4, 12});
             y.PlaceCar({0, 1.05f, 0}, Roll(90));
         },
         1.0f, false},
        {"on its roof",
         [&](Yard& y) {
             y.PlaceCar({0, 1.5f, 0}, Roll(180));
         },
         1.0f, false},
        {"high-centred, its wheels off the ground",
         [&](Yard& y) {
             y.Wall({0, 0.5f, 0}, {1.2f, 1.0f, 1.2f});
             y.PlaceCar({0, 0.6f, 0}, level);
         },
         1.0f, false},
        {"set down inside a building",
         [&](Yard& y) {
             y.HollowBlock({0, 5, 0}, {6, 5, 3.0f});
             y.PlaceCar({0, 0.1f, 0}, level);
         },
         1.0f, true},
        {"backed against a wall, reversing",
         [&](Yard& y) {
             y.Wall({0, 2, -2.9f}, {12, 4, 1});
             y.PlaceCar({0, 0.1f, 0}, level);
         },
         -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        c.make(y);
        // Left alone, it stays as it came to rest: nothing happens until the
        // player asks.
        y.Run(2.0);
        EXPECT_EQ(y.drive->recoveries(), 0);
        EXPECT_TRUE(!y.AllWheelsDown() || y.Up() < 0.9f || c.blocked) << "stuck as it lies";
        const glm::vec2 stuckAt = y.Flat();
        y.engine.input().SetAxis("Vertical", c.gas);
        y.Run(2.0);
        EXPECT_GT(y.Up(), 0.9f) << "on its wheels";
        EXPECT_GT(c.gas * y.drive->speed(), 2.0f) << "driving the way asked";
        const float movedBy2s = glm::distance(y.Flat(), stuckAt);
        EXPECT_GT(movedBy2s, 1.5f);
        // Free for good, not caught again.
        y.Run(1.5);
        EXPECT_GT(glm::distance(y.Flat(), stuckAt), movedBy2s + 5.0f);
        EXPECT_GT(y.Up(), 0.9f);
    }
}

TEST(VehicleRecovery, ACarThatDrivesFreelyOrStandsIsNeverMoved) {
    Yard y;
    y.PlaceCar({0, 0.1f, 0}, glm::quat(1, 0, 0, 0));
    y.Run(1.0);
    InputState& in = y.engine.input();
    // Off from rest, a full-lock circle, braking to a halt and standing
    // with the brake held back on, then nothing.
    in.SetAxis("Vertical", 1.0f);
    y.Run(2.0);
    in.SetAxis("Horizontal", 1.0f);
    y.Run(3.0);
    in.SetAxis("Horizontal", 0.0f);
    in.SetAxis("Vertical", -1.0f);
    y.Run(4.0);
    in.SetAxis("Vertical", 0.0f);
    y.Run(3.0);
    EXPECT_EQ(y.drive->recoveries(), 0);
    EXPECT_GT(y.Up(), 0.95f);
}

}  // namespace
}  // namespace ss::test
