// When the autopilot backs away: low on health, from the nearest robot
// shooter close enough to shoot it, unless a ready stomp ends it or the
// countdown is short; once backing, until it is a margin beyond the reach.
#include <gtest/gtest.h>

#include <vector>

#include "game/autopilot/retreat_choice.h"

namespace ss::test {
namespace {

using game::FoeKind;
using game::RetreatFrom;
using game::Threat;

TEST(RetreatChoice, BacksAwayFromTheNearestShooterInReachWhenLowAndTimeAllows) {
    struct Case {
        const char* what;
        std::vector<Threat> threats;
        float health;
        float secondsLeft;
        bool retreating;
        int from;
    };
    const Threat shooter20{20.0f, FoeKind::RobotShooter};
    const Case cases[] = {
        {"healthy: fights on", {shooter20}, 80.0f, 200.0f, false, -1},
        {"at the threshold itself: fights on", {shooter20}, game::kLowHealth, 200.0f, false, -1},
        {"low, a shooter in reach: backs away", {shooter20}, 20.0f, 200.0f, false, 0},
        {"low, nothing about", {}, 20.0f, 200.0f, false, -1},
        {"a shooter just out of reach is no reason to start",
         {{32.0f, FoeKind::RobotShooter}},
         20.0f,
         200.0f,
         false,
         -1},
        {"but backing, it goes on until the margin is made",
         {{32.0f, FoeKind::RobotShooter}},
         20.0f,
         200.0f,
         true,
         0},
        {"and stops past it",
         {{30.0f + game::kRetreatMargin, FoeKind::RobotShooter}},
         20.0f,
         200.0f,
         true,
         -1},
        {"the nearer of two shooters",
         {{25.0f, FoeKind::RobotShooter}, {15.0f, FoeKind::RobotShooter}},
         20.0f,
         200.0f,
         false,
         1},
        {"one a ready stomp ends is left to the stomp",
         {{12.0f, FoeKind::RobotShooter, true}, {28.0f, FoeKind::RobotShooter}},
         20.0f,
         200.0f,
         false,
         1},
        {"the countdown short: fights on", {shooter20}, 20.0f, 30.0f, false, -1},
        {"nor while already backing", {shooter20}, 20.0f, 30.0f, true, -1},
        {"a tank in its reach is fought from where it is",
         {{40.0f, FoeKind::Tank}},
         20.0f,
         200.0f,
         false,
         -1},
        {"soldiers and zombies are not backed away from",
         {{10.0f, FoeKind::Soldier}, {5.0f, FoeKind::Zombie}, {8.0f, FoeKind::TrafficCar}},
         20.0f,
         200.0f,
         false,
         -1},
        {"a shooter among them is",
         {{10.0f, FoeKind::Soldier}, {5.0f, FoeKind::Zombie}, {26.0f, FoeKind::RobotShooter}},
         20.0f,
         200.0f,
         false,
         2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetreatFrom(c.health, c.threats, c.secondsLeft, c.retreating), c.from) << c.what;
}

}  // namespace
}  // namespace ss::test
