#pragma once
// Turning toward a point with the stick, as the robot answers it.
#include <glm/vec3.hpp>

namespace ss::game::pilot {

// Heading error in degrees from `forward` to `to` about the vertical,
// positive when the target is to the right (the way a positive Horizontal
// turns).
float TurnTo(glm::vec3 forward, glm::vec3 to);

// A stick value the robot turns with: proportional near the target, full
// beyond 25 degrees, past the stick's dead zone so a small correction still
// turns; never pushed farther than `cap`.
float StickFor(float error, float cap = 1.0f);

float GroundDistance(glm::vec3 a, glm::vec3 b);

}  // namespace ss::game::pilot
