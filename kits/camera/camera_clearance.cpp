#include "kits/camera/camera_clearance.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/transform.h"
#include "engine/physics/physics_service.h"

namespace ss {

namespace {

// `direction` turned up about the level towards `pitch` (radians above
// level) by the share `lift`; one already steeper is left as it is.
glm::vec3 Lifted(glm::vec3 direction, float pitch, float lift) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (!(lift > 0.0f) || flat < 1e-4f) return direction;
    const float now = std::atan2(direction.y, flat);
    if (now >= pitch) return direction;
    const float a = now + (pitch - now) * std::min(lift, 1.0f);
    return glm::vec3(direction.x / flat * std::cos(a), std::sin(a),
                     direction.z / flat * std::cos(a));
}

// How far from the pivot the sphere gets along `direction`, up to `length`.
float Free(Scene& scene, glm::vec3 pivot, glm::vec3 direction, float length, float radius) {
    RaycastHit hit;
    if (!PhysicsService::Of(scene).SphereCastStatic(pivot, pivot + direction * length, radius,
                                                    hit)) {
        return length;
    }
    return std::clamp(hit.distance, 0.0f, length);
}

}  // namespace

glm::vec3 CameraClearance::Reach(Scene& scene, glm::vec3 from, glm::vec3 to) const {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (!(length > 1e-4f)) return to;
    return from + d / length * Free(scene, from, d / length, length, radius);
}

glm::vec3 CameraClearance::Place(Scene& scene, glm::vec3 pivot, glm::vec3 wanted, float dt) {
    const glm::vec3 boom = wanted - pivot;
    const float length = glm::length(boom);
    if (!(length > 1e-4f)) {
        reach_ = 1.0f;
        return wanted;
    }
    const glm::vec3 plain = boom / length;
    const float k = dt > 0.0f ? 1.0f - std::exp(-easeOutSpeed * dt) : 0.0f;

    // Blocked behind, the boom swings up over the figure as far as it is
    // pulled in, when the level leaves more room up there (not under a
    // ceiling): a camera against a facade then looks down on the figure
    // from above instead of into the back of its head.
    const float plainFree = Free(scene, pivot, plain, length, radius);
    float liftWanted = 0.0f;
    if (plainFree < length && liftPitch > 0.0f) {
        const glm::vec3 steep = Lifted(plain, glm::radians(liftPitch), 1.0f);
        if (Free(scene, pivot, steep, length, radius) > plainFree) {
            liftWanted = 1.0f - plainFree / length;
        }
    }
    // Eased, but straight to it after a reset (a snap); a paused frame
    // (no frame time) keeps it.
    lift_ = fresh_ ? liftWanted : lift_ + (liftWanted - lift_) * k;
    fresh_ = false;
    if (lift_ < 1e-4f) lift_ = 0.0f;
    const glm::vec3 direction = Lifted(plain, glm::radians(liftPitch), lift_);
    const float free = lift_ > 0.0f ? Free(scene, pivot, direction, length, radius) : plainFree;

    const float blocked = length - free;
    if (blocked >= pull_) {
        pull_ = blocked;  // in at once: never a frame with a wall in the view
    } else {
        // The wanted place may have come nearer since: the pull is never
        // more than the whole way, or the camera would pass the pivot.
        pull_ = std::min(pull_ + (blocked - pull_) * k, length);
        if (pull_ < 1e-4f) pull_ = 0.0f;
    }
    reach_ = std::clamp((length - pull_) / length, 0.0f, 1.0f);
    return pivot + direction * (length - pull_);
}

void LookLevelAt(Transform& t, glm::vec3 point, float maxPitch) {
    const glm::vec3 to = point - t.position();
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    float yaw;
    if (flat > 1e-4f) {
        yaw = std::atan2(to.x, to.z);
    } else {
        const glm::vec3 f = t.forward();
        yaw = std::abs(f.x) + std::abs(f.z) > 1e-6f ? std::atan2(f.x, f.z) : 0.0f;
    }
    // Positive pitch looks down, as the content's camera angles do.
    const float limit = glm::radians(std::clamp(maxPitch, 0.0f, 89.0f));
    const float pitch = std::clamp(std::atan2(-to.y, flat), -limit, limit);
    const glm::vec3 f(std::cos(pitch) * std::sin(yaw), -std::sin(pitch),
                      std::cos(pitch) * std::cos(yaw));
    const glm::vec3 r(std::cos(yaw), 0.0f, -std::sin(yaw));  // level: no roll
    const glm::vec3 u = glm::cross(f, r);
    t.SetRotation(glm::normalize(glm::quat_cast(glm::mat3(r, u, f))));
}

}  // namespace ss
