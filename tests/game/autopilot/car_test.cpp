// The autopilot drives the car as a player does: a car turns only while it
// rolls, so with its way behind it it backs up or drives on steering, never
// stands turning its wheels; it gets going within a few seconds and leaves
// the car after a bounded time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "app/autopilot/pilot_touch.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/autopilot/autopilot.h"
#include "game/combat/car_damage_new.h"
#include "game/combat/zombie_ai.h"
#include "game/level/game_manager.h"
#include "kits/vehicle/vehicle_controller.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::Autopilot;
using game::PilotTouch;

struct Drive {
    std::optional<double> movingAfter;  // seconds in the car until 5 m from where it began
    double longestInPlace = 0.0;        // steered standing still, longest stretch
    double inTheCar = 0.0;              // seconds the car was the player's form
    float nearest = 1e9f;               // closest it came to the zombie
    float from = 0.0f;                  // how far the zombie was when the car came
};

// Level 2, its story read, the robot at the crossing of the avenues facing
// down one; a zombie that stands still `metres` straight behind it. Nothing
// else is about (the wave and the traffic are taken away as they come), so
// the zombie is all there is to go for.
Drive DriveTo(float metres, double seconds) {
    GameplayTest t;
    t.engine().random().Seed(1);
    EXPECT_TRUE(t.Load(1));
    t.CloseStory();
    game::GameManager& gm = t.gm();
    gm.robotPlayer->transform().SetPositionAndRotation({0, 0, 0}, glm::quat(1, 0, 0, 0));
    t.Frames(2);
    Transform* templ = gm.enemies.at(3).get();
    EXPECT_NE(templ, nullptr);
    const glm::vec3 at(0.0f, 0.0f, -metres);
    GameObject& zombie = t.engine().Instantiate(templ->gameObject(), at, glm::quat(1, 0, 0, 0));
    zombie.GetComponent<game::ZombieAI>()->SetEnabled(false);
    t.Frames(1);

    Autopilot pilot(2);
    const InputState& in = t.engine().input();
    Drive d;
    std::optional<glm::vec3> carFrom;
    double inPlace = 0.0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        t.engine().activeScene().ForEachObject([&](GameObject& g) {
            if (&g == &zombie || !g.activeSelf()) return;
            const auto* car = g.GetComponent<game::CarDamageNew>();
            const auto* enemy = g.GetComponent<game::ZombieAI>();
            if ((car && !car->dead) || enemy) g.SetActive(false);
        });
        for (const Ref<Transform>& e : gm.spawnedEnemy)
            if (Transform* x = e.get(); x && &x->gameObject() != &zombie)
                x->gameObject().SetActive(false);
        std::vector<PilotTouch> touches;
        pilot.Decide(t.engine(), touches);
        for (const PilotTouch& touch : touches) app::SendPilotTouch(t.engine(), touch);
        t.Frames(1);

        GameObject* car = gm.carPlayer.get();
        if (!car || gm.activePlayer.get() != car || gm.isTransforming) {
            inPlace = 0.0;
            continue;
        }
        const glm::vec3 p = car->transform().position();
        if (!carFrom) {
            carFrom = p;
            d.from = glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z));
        }
        d.inTheCar += kFrame;
        if (!d.movingAfter && glm::distance(p, *carFrom) > 5.0f) d.movingAfter = d.inTheCar;
        d.nearest = std::min(d.nearest, glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z)));
        const auto* vehicle = car->GetComponent<VehicleController>();
        const bool steering = in.GetButton("SteerLeft") || in.GetButton("SteerRight");
        if (steering && vehicle && std::abs(vehicle->speed()) < 0.5f)
            inPlace += kFrame;
        else
            inPlace = 0.0;
        d.longestInPlace = std::max(d.longestInPlace, inPlace);
    }
    return d;
}

TEST(AutopilotCar, TurnsTheCarFromStandingByDrivingAndGetsThere) {
    const Drive d = DriveTo(150.0f, 40.0);
    ASSERT_GT(d.inTheCar, 0.0) << "the car was never taken for a target 150 m away";
    ASSERT_TRUE(d.movingAfter.has_value()) << "the car never moved";
    EXPECT_LT(*d.movingAfter, 4.0);
    EXPECT_LT(d.longestInPlace, 1.0);
    // Out again near the target or after its longest drive, whichever first.
    EXPECT_LT(d.inTheCar, 27.0);
    EXPECT_LT(d.nearest, d.from - 40.0f);
}

}  // namespace
}  // namespace ss::test
