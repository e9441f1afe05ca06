#pragma once
// Which of what the autopilot sees it goes for: the nearest enemy, weighed
// by what the robot can do to it from here, and a traffic car (ten points
// to a stomp) only when no enemy is near or the last points are short.
#include <vector>

namespace ss::game {

enum class FoeKind { Soldier, RobotShooter, Tank, Zombie, TrafficCar };

struct TargetCandidate {
    float distance = 0.0f;  // on the ground, from the player's form
    FoeKind kind = FoeKind::Soldier;
    bool inSight = true;  // nothing solid between the guns and it
    bool chosen = false;  // the target of the frame before
    // Not to go for in this form: a soldier to a beast (nothing of it hurts
    // one), the traffic to the car (taken for an enemy far off).
    bool unreachable = false;
};

// Traffic cars count from this near; enemies nearer than this keep the
// robot on them.
constexpr float kTrafficWithin = 45.0f;
constexpr float kEnemyNear = 60.0f;
// Points still missing that a couple of cars would make up.
constexpr int kShortOfPoints = 20;
// Below this health the robot keeps out of its enemies' reach.
constexpr float kLowHealth = 35.0f;

// The index of the candidate to go for, or -1 for none. `pointsShort` is
// what is still missing to the level's target. `knowsSoldiers`: that they
// fall only to the robot's body; not knowing it, a soldier is one more
// enemy to shoot.
int ChooseTarget(const std::vector<TargetCandidate>& candidates, float health, int pointsShort,
                 bool knowsSoldiers = true);

}  // namespace ss::game
