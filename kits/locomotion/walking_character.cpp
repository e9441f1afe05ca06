#include "kits/locomotion/walking_character.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/physics/character_mover.h"
#include "engine/time/time.h"

namespace ss {

void WalkingCharacter::Reflect(TypeBuilder<WalkingCharacter>& t) {
    t.Field("moveSpeed", &WalkingCharacter::moveSpeed)
        .Field("turnSpeed", &WalkingCharacter::turnSpeed)
        .State("forwardAmount", &WalkingCharacter::forwardAmount)
        .State("turnAmount", &WalkingCharacter::turnAmount);
}

void WalkingCharacter::Move(glm::vec3 move, bool crouch, bool /*jump*/) {
    if (!isActiveAndEnabled()) return;
    const float dt = time().deltaTime;
    move.y = 0.0f;
    float pace = glm::length(move);
    if (pace > 1.0f) {
        move /= pace;
        pace = 1.0f;
    }

    // Turn towards the move, at most turnSpeed this step; signed angle
    // about +Y in the left-handed world (+X right of +Z).
    float turn = 0.0f;
    if (pace > 1e-4f) {
        const glm::vec3 fwd = transform().forward();
        const float current = std::atan2(fwd.x, fwd.z);
        const float wanted = std::atan2(move.x, move.z);
        float delta = wanted - current;
        const float pi = 3.14159265f;
        while (delta > pi) delta -= 2.0f * pi;
        while (delta < -pi) delta += 2.0f * pi;
        const float maxStep = glm::radians(turnSpeed) * dt;
        const float step = std::clamp(delta, -maxStep, maxStep);
        transform().SetRotation(glm::angleAxis(current + step, glm::vec3(0, 1, 0)));
        turn = delta / pi;
    }

    const glm::vec3 velocity = move * moveSpeed;
    CharacterMover* mover = gameObject().GetComponent<CharacterMover>();
    if (mover) {
        mover->SimpleMove(velocity);
    } else {
        transform().SetPosition(transform().position() + velocity * dt);
    }

    forwardAmount = pace;
    turnAmount = turn;
    if (Animator* anim = gameObject().GetComponentInChildren<Animator>()) {
        anim->SetFloat("Forward", forwardAmount);
        anim->SetFloat("Turn", turnAmount);
        anim->SetBool("Crouch", crouch);
        anim->SetBool("OnGround", !mover || mover->isGrounded());
    }
}

}  // namespace ss
