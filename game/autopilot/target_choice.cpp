#include "game/autopilot/target_choice.h"

#include <cstddef>

namespace ss::game {

namespace {
// A target behind a building counts as this much farther.
constexpr float kOutOfSight = 40.0f;
// The chosen target counts this much nearer than it is, so the robot does
// not swing between two and reach neither.
constexpr float kKeepTarget = 15.0f;
}  // namespace

int ChooseTarget(const std::vector<TargetCandidate>& candidates, float health, int pointsShort,
                 bool knowsSoldiers) {
    bool enemyNear = false;
    for (const TargetCandidate& c : candidates)
        if (c.kind != FoeKind::TrafficCar && !c.unreachable && c.distance < kEnemyNear)
            enemyNear = true;
    // A car scores nothing the enemies would not: it is worth the walk only
    // when they are far, or when a car or two ends the level.
    const bool carsCount = !enemyNear || pointsShort <= kShortOfPoints;
    int best = -1;
    float bestScore = 0.0f;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const TargetCandidate& c = candidates[static_cast<size_t>(i)];
        if (c.unreachable) continue;
        float score = c.distance;
        if (c.kind == FoeKind::TrafficCar) {
            if (!carsCount || c.distance > kTrafficWithin || !c.inSight) continue;
        } else if (!c.inSight) {
            score += kOutOfSight;
        }
        // Soldiers fall only to the robot's body: a tank or robot shooter in
        // reach hurts more. Low on health, the robot leaves them be and
        // keeps to what it can shoot from afar.
        if (c.kind == FoeKind::Soldier && knowsSoldiers)
            score = health < kLowHealth ? score + 1000.0f : score * 2.0f;
        if (c.chosen) score -= kKeepTarget;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace ss::game
