// What the autopilot goes for: the nearest enemy weighed by what the robot
// can do to it, and a traffic car only when no enemy is near or a car or
// two would end the level.
#include <gtest/gtest.h>

#include <vector>

#include "game/autopilot/target_choice.h"

namespace ss::test {
namespace {

using game::ChooseTarget;
using game::FoeKind;
using game::TargetCandidate;

TEST(TargetChoice, PicksByDistanceKindSightAndNeed) {
    struct Case {
        const char* what;
        std::vector<TargetCandidate> candidates;
        float health;
        int pointsShort;
        int chosen;
        bool knowsSoldiers = true;
    };
    const TargetCandidate car20{20.0f, FoeKind::TrafficCar};
    const Case cases[] = {
        {"nothing about", {}, 100.0f, 100, -1},
        {"the nearer enemy",
         {{50.0f, FoeKind::Tank}, {30.0f, FoeKind::RobotShooter}},
         100.0f,
         100,
         1},
        {"a zombie counts at its distance, a soldier at twice it",
         {{25.0f, FoeKind::Soldier}, {40.0f, FoeKind::Zombie}},
         100.0f,
         100,
         1},
        {"low on health the soldiers are left be",
         {{5.0f, FoeKind::Soldier}, {200.0f, FoeKind::Tank}},
         20.0f,
         100,
         1},
        {"behind a building counts 40 m farther",
         {{30.0f, FoeKind::Tank, false}, {60.0f, FoeKind::Tank}},
         100.0f,
         100,
         1},
        {"the target already chosen keeps its hold",
         {{40.0f, FoeKind::Tank}, {50.0f, FoeKind::Tank, true, true}},
         100.0f,
         100,
         1},
        {"an enemy in range goes before a nearer car",
         {car20, {55.0f, FoeKind::RobotShooter}},
         100.0f,
         100,
         1},
        {"with no enemy in range the car", {car20, {65.0f, FoeKind::RobotShooter}}, 100.0f, 100, 0},
        {"a car alone", {car20}, 100.0f, 100, 0},
        {"short of points the nearer car before an enemy in range",
         {{55.0f, FoeKind::Tank}, car20},
         100.0f,
         20,
         1},
        {"short of points a nearer enemy still first",
         {{15.0f, FoeKind::Tank}, car20},
         100.0f,
         10,
         0},
        {"a car out of reach is not walked to",
         {{46.0f, FoeKind::TrafficCar}, {300.0f, FoeKind::Tank}},
         100.0f,
         100,
         1},
        {"nor one behind a building", {{10.0f, FoeKind::TrafficCar, false}}, 100.0f, 100, -1},
        {"what the form cannot hurt is no target, and keeps no car off",
         {{10.0f, FoeKind::Soldier, true, false, true}, car20},
         100.0f,
         100,
         1},
        // Not yet taught that soldiers fall only to the robot's body, a
        // player takes one for any enemy, low on health too.
        {"untaught, a soldier counts at its distance",
         {{25.0f, FoeKind::Soldier}, {40.0f, FoeKind::Zombie}},
         100.0f,
         100,
         0,
         false},
        {"untaught, low on health a soldier is not left be",
         {{5.0f, FoeKind::Soldier}, {200.0f, FoeKind::Tank}},
         20.0f,
         100,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseTarget(c.candidates, c.health, c.pointsShort, c.knowsSoldiers), c.chosen);
    }
}

}  // namespace
}  // namespace ss::test
