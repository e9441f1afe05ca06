#include "game/autopilot/retreat_choice.h"

#include <cstddef>

namespace ss::game {

float RetreatReach(FoeKind kind) {
    return kind == FoeKind::RobotShooter ? 30.0f : 0.0f;
}

int RetreatFrom(float health, const std::vector<Threat>& threats, float secondsLeft,
                bool retreating) {
    if (health >= kLowHealth || secondsLeft < kRetreatTimeLeft) return -1;
    const float margin = retreating ? kRetreatMargin : 0.0f;
    int nearest = -1;
    for (int i = 0; i < static_cast<int>(threats.size()); ++i) {
        const Threat& t = threats[static_cast<size_t>(i)];
        const float reach = RetreatReach(t.kind);
        if (reach <= 0.0f || t.stompEnds || t.distance >= reach + margin) continue;
        if (nearest < 0 || t.distance < threats[static_cast<size_t>(nearest)].distance) nearest = i;
    }
    return nearest;
}

}  // namespace ss::game
