#pragma once
// A perspective camera in the left-handed world (+Z forward, +Y up): the
// view looks along `forward`, and clip depth runs from -1 to 1 as GL 3.3 and
// GLES 3.0 both expect.
#include <glm/glm.hpp>

namespace ss {

struct Camera {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    // Unit vectors of the view, as the screen sees them.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
};

}  // namespace ss
