#include "game/autopilot/aiming.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace ss::game::pilot {

namespace {
// The stick's own dead zone on the robot: a push below it does nothing.
constexpr float kStickDeadZone = 0.15f;
}  // namespace

float TurnTo(glm::vec3 forward, glm::vec3 to) {
    const float a = std::atan2(forward.x, forward.z);
    const float b = std::atan2(to.x, to.z);
    float d = glm::degrees(b - a);
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

float StickFor(float error, float cap) {
    if (std::abs(error) < 1.0f) return 0.0f;
    const float want = std::clamp(std::abs(error) / 25.0f, 0.0f, 1.0f);
    const float raw = kStickDeadZone + (1.0f - kStickDeadZone) * want;
    // Steps of 0.05: a written-down session stays short.
    const float stepped = std::min({1.0f, cap, std::ceil(raw * 20.0f) / 20.0f});
    return error < 0.0f ? -stepped : stepped;
}

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec3(a.x - b.x, 0.0f, a.z - b.z));
}

}  // namespace ss::game::pilot
