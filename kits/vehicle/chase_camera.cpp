#include "kits/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/type_builder.h"
#include "engine/time/time.h"

namespace ss {

namespace {

float HeadingOf(const Transform& t) {
    const glm::vec3 f = t.forward();
    return std::atan2(f.x, f.z);
}

// The shortest signed turn from a to b, radians.
float TurnBetween(float a, float b) {
    float d = std::fmod(b - a + glm::pi<float>(), glm::two_pi<float>());
    if (d < 0.0f) d += glm::two_pi<float>();
    return d - glm::pi<float>();
}

}  // namespace

void ChaseCamera::Reflect(TypeBuilder<ChaseCamera>& t) {
    t.Field("target", &ChaseCamera::target)
        .Required()
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("distancePerSpeed", &ChaseCamera::distancePerSpeed)
        .Field("maxExtraDistance", &ChaseCamera::maxExtraDistance)
        .Field("turnSpeed", &ChaseCamera::turnSpeed)
        .Field("followSpeed", &ChaseCamera::followSpeed)
        .Field("clearance", &ChaseCamera::clearance)
        .Field("easeOutSpeed", &ChaseCamera::easeOutSpeed)
        .Property("pulledIn", &ChaseCamera::pulledIn)
        .Op("SnapToTarget", &ChaseCamera::SnapToTarget);
}

void ChaseCamera::OnEnable() {
    eased_ = transform().position();
    SnapToTarget();
}

glm::vec3 ChaseCamera::Pivot() const {
    const Transform* t = target.get();
    return t ? t->position() + glm::vec3(0, lookHeight, 0) : glm::vec3(0.0f);
}

void ChaseCamera::Place(glm::vec3 at, float dt) {
    clearance_.radius = clearance;
    clearance_.easeOutSpeed = easeOutSpeed;
    const glm::vec3 look = at + glm::vec3(0, lookHeight, 0);
    transform().SetPosition(clearance_.Place(scene(), look, eased_, dt));
    LookLevelAt(transform(), look);
}

void ChaseCamera::SnapToTarget() {
    Transform* t = target.get();
    if (!t) return;
    yaw_ = HeadingOf(*t);
    extra_ = 0.0f;
    lastTarget_ = t->position();
    const glm::vec3 back(-std::sin(yaw_), 0.0f, -std::cos(yaw_));
    eased_ = t->position() + back * distance + glm::vec3(0, height, 0);
    clearance_.Reset();
    Place(t->position(), 0.0f);
}

void ChaseCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = time().deltaTime;
    const glm::vec3 at = t->position();
    // Frame-rate independent easing: the same path at 30 or 60 frames.
    yaw_ += TurnBetween(yaw_, HeadingOf(*t)) * (1.0f - std::exp(-turnSpeed * dt));
    if (dt > 0.0f) {
        const glm::vec3 moved = at - lastTarget_;
        const float speed = std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt;
        const float wantExtra = std::min(speed * distancePerSpeed, maxExtraDistance);
        extra_ += (wantExtra - extra_) * (1.0f - std::exp(-2.0f * dt));
    }
    lastTarget_ = at;
    const glm::vec3 back(-std::sin(yaw_), 0.0f, -std::cos(yaw_));
    const glm::vec3 want = at + back * (distance + extra_) + glm::vec3(0, height, 0);
    const float k = followSpeed <= 0.0f ? 1.0f : 1.0f - std::exp(-followSpeed * dt);
    eased_ += (want - eased_) * k;
    Place(at, dt);
}

}  // namespace ss
