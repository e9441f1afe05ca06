/*
 * Builds the view and projection matrices and the unit axes of a left-handed camera. The view and
 * the axes share SafeForward and SafeUp, so Right() and Up() agree with View() even where a
 * fallback is used.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace ss {
namespace {
glm::vec3 SafeForward(const glm::vec3& f) {
    const float length = glm::length(f);
    return length > 1e-6f ? f / length : glm::vec3(0.0f, 0.0f, 1.0f);
}
// An up that is not parallel to forward, so the view basis never collapses
// when the camera looks straight down.
glm::vec3 SafeUp(const glm::vec3& forward, const glm::vec3& up) {
    // Forward (0,-1,0) with up (0,1,0) has a zero cross product, so +Z becomes the up.
    if (glm::length(glm::cross(forward, up)) > 1e-4f) return up;
    return std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
}
}  // namespace

glm::mat4 Camera::View() const {
    const glm::vec3 f = SafeForward(forward);
    return glm::lookAtLH(position, position + f, SafeUp(f, up));
}

glm::mat4 Camera::Projection(float aspect) const {
    const float n = std::max(nearPlane, 1e-4f);
    // The projection divides by far minus near, so far is held beyond it: near 0.3 gives at least
    // 0.3003.
    const float far = std::max(farPlane, n * 1.001f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, n, far);
}

glm::vec3 Camera::Forward() const {
    return SafeForward(forward);
}

glm::vec3 Camera::Right() const {
    const glm::vec3 f = SafeForward(forward);
    // Left-handed order: +Y cross +Z gives +X.
    return glm::normalize(glm::cross(SafeUp(f, up), f));
}

glm::vec3 Camera::Up() const {
    const glm::vec3 f = SafeForward(forward);
    return glm::normalize(glm::cross(f, Right()));
}

}  // namespace ss
