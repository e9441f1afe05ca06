#pragma once
// When the autopilot gives ground: low on health, with a robot shooter
// standing close enough to shoot it, and the countdown leaving time to come
// back. It then backs away from the nearest such shooter, facing it so the
// guns stay on it, until every one is beyond its reach by a margin.
#include <vector>

#include "game/autopilot/target_choice.h"

namespace ss::game {

struct Threat {
    float distance = 0.0f;  // on the ground, from the robot
    FoeKind kind = FoeKind::Soldier;
    bool stompEnds = false;  // within a ready stomp's reach: it ends there
};

// With less of the countdown left than this, it stands and fights.
constexpr float kRetreatTimeLeft = 45.0f;
// Once backing away, it goes on until this much beyond every reach.
constexpr float kRetreatMargin = 4.0f;

// How near a kind must be for the robot to back away from it. A robot
// shooter stands and shoots within 30 m and chases from farther, so just
// beyond that it spends its time walking; the guns reach far past it.
// Nothing else is backed away from: a tank is already fought from beyond
// its 60 m, a zombie backed away from by its band, and a soldier falls only
// to the robot's body, so giving ground to soldiers only lets them shoot on.
float RetreatReach(FoeKind kind);

// The threat to back away from this frame (the nearest in reach), or -1 to
// fight on. `retreating`: it backed away the frame before, and keeps on
// until the margin is made.
int RetreatFrom(float health, const std::vector<Threat>& threats, float secondsLeft,
                bool retreating);

}  // namespace ss::game
