#include "kits/camera/follow_camera.h"

#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/time/time.h"

namespace ss {

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& t) {
    t.Field("target", &FollowCamera::target_)
        .Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("followSpeed", &FollowCamera::followSpeed)
        .Field("lookHeight", &FollowCamera::lookHeight)
        .Field("clearance", &FollowCamera::clearance)
        .Field("easeOutSpeed", &FollowCamera::easeOutSpeed)
        .Property("pulledIn", &FollowCamera::pulledIn)
        .Op("SnapToTarget", &FollowCamera::SnapToTarget);
}

glm::vec3 FollowCamera::DesiredPosition(const Transform& t) const {
    // Only the target's heading counts: a form that pitches or rolls in an
    // animation does not swing the camera.
    glm::vec3 back = -t.forward();
    back.y = 0.0f;
    const float len = std::sqrt(back.x * back.x + back.z * back.z);
    // A target facing straight up or down has no heading left, and dividing by its length would
    // fail, so a fixed direction stands in.
    back = len > 1e-4f ? back / len : glm::vec3(0, 0, -1);
    return t.position() + back * distance + glm::vec3(0, height, 0);
}

void FollowCamera::Place(const Transform& t, float dt) {
    clearance_.radius = clearance;
    clearance_.easeOutSpeed = easeOutSpeed;
    // The follow point may hang off the figure (the croc's is behind its
    // tail) or sit at the top of it (the robot's head, under a low ceiling):
    // reach it from the middle of the figure, half way up to it, so a figure
    // backed against a wall never has its camera placed from inside the wall.
    glm::vec3 pivot = t.position();
    if (const Transform* figure = t.parent()) {
        const glm::vec3 base = figure->position();
        const glm::vec3 anchor(base.x, (base.y + pivot.y) * 0.5f, base.z);
        pivot = clearance_.Reach(scene(), anchor, pivot);
    }
    placed_ = clearance_.Place(scene(), pivot, eased_, dt);
    placedOnce_ = true;
    transform().SetPosition(placed_);
    const glm::vec3 look = pivot + glm::vec3(0, lookHeight, 0);
    LookLevelAt(transform(), clearance_.LookPoint(pivot, look));
}

void FollowCamera::SnapToTarget() {
    Transform* t = target_.get();
    if (!t) return;
    eased_ = DesiredPosition(*t);
    clearance_.Reset();
    Place(*t, 0.0f);
}

void FollowCamera::LateUpdate() {
    Transform* t = target_.get();
    if (!t) return;
    const float dt = time().deltaTime;
    // Whatever moved the camera since the last frame (a shake) moves the
    // eased place with it; the easing then brings it back.
    eased_ = placedOnce_ ? eased_ + (transform().position() - placed_) : transform().position();
    const glm::vec3 want = DesiredPosition(*t);
    if (followSpeed <= 0.0f) {
        eased_ = want;
    } else {
        // Frame-rate independent easing: the same path at 30 or 60 frames.
        const float k = 1.0f - std::exp(-followSpeed * dt);
        eased_ += (want - eased_) * k;
    }
    Place(*t, dt);
}

}  // namespace ss
