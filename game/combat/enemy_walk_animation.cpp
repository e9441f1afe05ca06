#include "game/combat/enemy_walk_animation.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/time/time.h"

namespace ss::game {

void EnemyWalkAnimation::Reflect(ss::TypeBuilder<EnemyWalkAnimation>& t) {
    t.Field("animator", &EnemyWalkAnimation::animator)
        .Required()
        .Field("walkSpeed", &EnemyWalkAnimation::walkSpeed)
        .Field("legs", &EnemyWalkAnimation::legs)
        .Field("swingDegrees", &EnemyWalkAnimation::swingDegrees)
        .Field("strideTime", &EnemyWalkAnimation::strideTime);
}

void EnemyWalkAnimation::LateUpdate() {
    ss::Animator* a = animator.get();
    if (!a || !a->isActiveAndEnabled()) return;
    const bool walking = a->GetBool("Shoot") && a->TriggerCount("Dead") == 0;
    a->SetFloat("WalkSpeed", walking ? walkSpeed : 0.0f);
    // A figure with clips strides by them, and its animator gives the
    // motion notification itself.
    if (!a->controller.empty()) return;

    const float dt = time().deltaTime;
    if (walking && strideTime > 0.0f) phase_ = std::fmod(phase_ + dt / strideTime, 1.0f);
    const float swing = walking ? glm::radians(swingDegrees) * std::sin(phase_ * 6.2831853f) : 0.0f;
    float side = 1.0f;
    for (const ss::Ref<ss::Transform>& leg : legs) {
        if (ss::Transform* hip = leg.get())
            hip->SetLocalRotation(glm::angleAxis(side * swing, glm::vec3(1.0f, 0.0f, 0.0f)));
        side = -side;
    }

    for (const auto& c : gameObject().components()) {
        auto* script = dynamic_cast<ss::Behaviour*>(c.get());
        if (script && script != this && script->isActiveAndEnabled()) script->OnAnimatorMove();
    }
}

}  // namespace ss::game
