#include "game/combat/aim_target.h"

#include <algorithm>

#include "engine/core/type_builder.h"
#include "engine/scene/scene.h"

namespace ss::game {

void AimTarget::Reflect(ss::TypeBuilder<AimTarget>& t) {
    t.Field("center", &AimTarget::center);
}

void AimTarget::OnEnable() {
    scene().Service<AimTargets>().Add(*this);
}

void AimTarget::OnDisable() {
    if (AimTargets* list = scene().FindService<AimTargets>()) list->Remove(*this);
}

glm::vec3 AimTarget::AimPoint() const {
    return transform().TransformPoint(center);
}

void AimTargets::Add(AimTarget& target) {
    // Entries of targets that are gone are dropped here rather than on
    // their way out, so the list never holds a dangling pointer either way.
    std::erase_if(targets_, [&](const ss::Ref<AimTarget>& r) { return !r || r.get() == &target; });
    targets_.emplace_back(&target);
}

void AimTargets::Remove(const AimTarget& target) {
    std::erase_if(targets_, [&](const ss::Ref<AimTarget>& r) { return !r || r.get() == &target; });
}

}  // namespace ss::game
