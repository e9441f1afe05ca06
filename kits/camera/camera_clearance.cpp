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

// A skin kept between a reached pivot and what stopped it, so the sweeps
// that start there do not start touching it.
constexpr float kSkin = 0.05f;

float PitchOf(glm::vec3 direction) {
    return std::atan2(direction.y,
                      std::sqrt(direction.x * direction.x + direction.z * direction.z));
}

// `direction` with its pitch (radians above level) set to `pitch`, its
// heading kept; straight up or down it has no heading and is left alone.
glm::vec3 Pitched(glm::vec3 direction, float pitch) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (flat < 1e-4f) return direction;
    return glm::vec3(direction.x / flat * std::cos(pitch), std::sin(pitch),
                     direction.z / flat * std::cos(pitch));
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
    const float free = Free(scene, from, d / length, length, radius);
    return free >= length ? to : from + d / length * std::max(0.0f, free - kSkin);
}

glm::vec3 CameraClearance::Place(Scene& scene, glm::vec3 pivot, glm::vec3 wanted, float dt) {
    const glm::vec3 boom = wanted - pivot;
    const float length = glm::length(boom);
    if (!(length > 1e-4f)) {
        reach_ = 1.0f;
        return wanted;
    }
    const glm::vec3 plain = boom / length;
    const float plainPitch = PitchOf(plain);
    const float k = dt > 0.0f ? 1.0f - std::exp(-easeOutSpeed * dt) : 0.0f;

    // Blocked behind, the boom swings up over the figure (a facade at its
    // back: seen from above its shoulders instead of as the back of its
    // head) or down to level (a ceiling over it), whichever the level leaves
    // more room along, as far as the plain line is pulled in.
    const float plainFree = Free(scene, pivot, plain, length, radius);
    float swingWanted = 0.0f;
    if (plainFree < length) {
        const float share = 1.0f - plainFree / length;
        float best = plainFree;
        const float up = std::max(plainPitch, glm::radians(liftPitch));
        if (up > plainPitch) {
            const float free = Free(scene, pivot, Pitched(plain, up), length, radius);
            if (free > best) {
                best = free;
                swingWanted = (up - plainPitch) * share;
            }
        }
        if (plainPitch > 0.0f) {
            const float free = Free(scene, pivot, Pitched(plain, 0.0f), length, radius);
            if (free > best) swingWanted = -plainPitch * share;
        }
    }
    // Eased, but straight to it after a reset (a snap); a paused frame (no
    // frame time) keeps it.
    swing_ = fresh_ ? swingWanted : swing_ + (swingWanted - swing_) * k;
    fresh_ = false;
    if (std::abs(swing_) < 1e-5f) swing_ = 0.0f;
    const glm::vec3 direction = swing_ != 0.0f ? Pitched(plain, plainPitch + swing_) : plain;
    const float free = swing_ != 0.0f ? Free(scene, pivot, direction, length, radius) : plainFree;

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
