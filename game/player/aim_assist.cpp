#include "game/player/aim_assist.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/combat/aim_target.h"

namespace ss::game {

namespace {
std::string CheckContent(const AimAssist& a) {
    if (a.muzzles.empty()) return "muzzles is empty";
    if (!(a.range > 0.0f)) return "range must be above 0";
    if (!(a.coneAngle >= 0.0f && a.coneAngle < 90.0f))
        return "coneAngle must be from 0 to below 90";
    if (!(a.restDistance > 0.0f)) return "restDistance must be above 0";
    if (!(a.spread >= 0.0f)) return "spread must be 0 or more";
    if (!(a.shotSpeed > 0.0f)) return "shotSpeed must be above 0";
    return "";
}
}  // namespace

void AimAssist::Reflect(ss::TypeBuilder<AimAssist>& t) {
    t.Field("muzzles", &AimAssist::muzzles)
        .Required()
        .Field("range", &AimAssist::range)
        .Field("coneAngle", &AimAssist::coneAngle)
        .Field("restDistance", &AimAssist::restDistance)
        .Field("spread", &AimAssist::spread)
        .Field("shotSpeed", &AimAssist::shotSpeed)
        .State("lockedOn", &AimAssist::lockedOn)
        .State("aimPoint", &AimAssist::aimPoint)
        .State("targetVelocity", &AimAssist::targetVelocity)
        .Op("Aim", &AimAssist::Aim)
        .ContentCheck(&CheckContent);
}

void AimAssist::LateUpdate() {
    Aim();
}

AimTarget* AimAssist::Pick(glm::vec3 heading) const {
    const AimTargets* list = scene().FindService<AimTargets>();
    if (!list) return nullptr;
    const glm::vec3 from = transform().position();
    const float cone = std::cos(glm::radians(coneAngle));
    AimTarget* best = nullptr;
    float bestCos = -2.0f;
    float bestDistance = 0.0f;
    for (const ss::Ref<AimTarget>& ref : list->targets()) {
        AimTarget* t = ref.get();
        if (!t || !t->isActiveAndEnabled()) continue;
        glm::vec3 to = t->AimPoint() - from;
        to.y = 0.0f;
        const float distance = glm::length(to);
        if (distance > range || distance < 1e-3f) continue;
        const float c = glm::dot(to / distance, heading);
        if (c < cone) continue;
        // Two targets on one line: the nearer one, which would take the shots.
        const bool tie = std::abs(c - bestCos) < 1e-6f;
        if ((!tie && c > bestCos) || (tie && distance < bestDistance)) {
            best = t;
            bestCos = c;
            bestDistance = distance;
        }
    }
    return best;
}

glm::vec3 AimAssist::MuzzleMiddle() const {
    glm::vec3 middle(0.0f);
    int count = 0;
    for (const ss::Ref<ss::Transform>& ref : muzzles)
        if (const ss::Transform* m = ref.get()) {
            middle += m->position();
            ++count;
        }
    return count > 0 ? middle / static_cast<float>(count) : transform().position();
}

void AimAssist::Aim() {
    const ss::Transform& self = transform();
    glm::vec3 heading = self.forward();
    heading.y = 0.0f;
    const float len = glm::length(heading);
    heading = len > 1e-6f ? heading / len : glm::vec3(0, 0, 1);

    AimTarget* target = Pick(heading);
    if (target) {
        const glm::vec3 point = target->AimPoint();
        const float dt = time().deltaTime;
        if (lockedOn.get() != &target->gameObject())
            targetVelocity = glm::vec3(0.0f);
        else if (dt > 0.0f)
            targetVelocity = (point - lastTargetPoint) / dt;
        lockedOn = &target->gameObject();
        lastTargetPoint = point;
        PointMuzzles(shotSpeed);
        return;
    }
    // Nothing to converge on: level, parallel streams straight ahead (the
    // pair of a volley would meet each other in the air otherwise, and a
    // dipping line would bury every shot in the street).
    lockedOn = nullptr;
    targetVelocity = glm::vec3(0.0f);
    const glm::vec3 middle = MuzzleMiddle();
    aimPoint = middle + heading * restDistance;
    for (const ss::Ref<ss::Transform>& ref : muzzles)
        if (ss::Transform* m = ref.get()) m->LookAt(m->position() + heading);
}

void AimAssist::PointMuzzles(float speed) {
    if (!lockedOn.get() || !(speed > 0.0f)) return;
    glm::vec3 heading = transform().forward();
    heading.y = 0.0f;
    const float len = glm::length(heading);
    heading = len > 1e-6f ? heading / len : glm::vec3(0, 0, 1);
    const glm::vec3 middle = MuzzleMiddle();
    // One step of lead is enough: enemies walk at a few metres a second,
    // shots fly at tens, so the flight time barely changes with the lead.
    const float flight = glm::length(lastTargetPoint - middle) / speed;
    aimPoint = lastTargetPoint + targetVelocity * flight;
    // Converge on the target, each gun on its own side of the aim point
    // by `spread`: two shots meeting at one point would strike each other
    // in front of a deep target rather than the target.
    const glm::vec3 side(heading.z, 0.0f, -heading.x);  // right of the heading
    for (const ss::Ref<ss::Transform>& ref : muzzles) {
        ss::Transform* m = ref.get();
        if (!m) continue;
        const float offset = glm::dot(m->position() - middle, side);
        const float shift = offset > 1e-4f ? spread : offset < -1e-4f ? -spread : 0.0f;
        const glm::vec3 at = aimPoint + side * shift;
        if (glm::length(at - m->position()) > 1e-3f) m->LookAt(at);
    }
}

}  // namespace ss::game
