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

namespace {
constexpr float kPi = 3.14159265f;

// The heading about +Y in the left-handed world (+X right of +Z).
float Heading(const Transform& t) {
    const glm::vec3 fwd = t.forward();
    return std::atan2(fwd.x, fwd.z);
}
}  // namespace

void WalkingCharacter::Reflect(TypeBuilder<WalkingCharacter>& t) {
    t.Field("moveSpeed", &WalkingCharacter::moveSpeed)
        .Field("turnSpeed", &WalkingCharacter::turnSpeed)
        .State("forwardAmount", &WalkingCharacter::forwardAmount)
        .State("turnAmount", &WalkingCharacter::turnAmount);
}

glm::vec3 WalkingCharacter::Flatten(glm::vec3 move, float& pace) {
    move.y = 0.0f;
    pace = glm::length(move);
    if (pace > 1.0f) {
        move /= pace;
        pace = 1.0f;
    }
    return move;
}

void WalkingCharacter::Move(glm::vec3 move, bool crouch, bool /*jump*/) {
    if (!isActiveAndEnabled()) return;
    float pace = 0.0f;
    move = Flatten(move, pace);

    // Turn towards the move, at most turnSpeed this step.
    float turn = 0.0f;
    if (pace > 1e-4f) {
        const float current = Heading(transform());
        float delta = std::atan2(move.x, move.z) - current;
        while (delta > kPi) delta -= 2.0f * kPi;
        while (delta < -kPi) delta += 2.0f * kPi;
        const float maxStep = glm::radians(turnSpeed) * time().deltaTime;
        const float step = std::clamp(delta, -maxStep, maxStep);
        transform().SetRotation(glm::angleAxis(current + step, glm::vec3(0, 1, 0)));
        turn = delta / kPi;
    }
    turnAmount = turn;
    Step(move, pace, crouch);
}

void WalkingCharacter::Turn(float degrees) {
    if (!isActiveAndEnabled()) return;
    const float heading = Heading(transform()) + glm::radians(degrees);
    transform().SetRotation(glm::angleAxis(heading, glm::vec3(0, 1, 0)));
    // The share of a half turn per second, as Move reports it.
    const float dt = time().deltaTime;
    turnAmount = dt > 0.0f ? std::clamp(degrees / dt / 180.0f, -1.0f, 1.0f) : 0.0f;
}

void WalkingCharacter::Walk(glm::vec3 move, bool crouch) {
    if (!isActiveAndEnabled()) return;
    float pace = 0.0f;
    move = Flatten(move, pace);
    const glm::vec3 fwd = transform().forward();
    Step(move, move.x * fwd.x + move.z * fwd.z, crouch);
}

void WalkingCharacter::Step(glm::vec3 move, float forward, bool crouch) {
    const glm::vec3 velocity = move * moveSpeed;
    CharacterMover* mover = gameObject().GetComponent<CharacterMover>();
    if (mover) {
        mover->SimpleMove(velocity);
    } else {
        transform().SetPosition(transform().position() + velocity * time().deltaTime);
    }

    forwardAmount = forward;
    if (Animator* anim = gameObject().GetComponentInChildren<Animator>()) {
        anim->SetFloat("Forward", forwardAmount);
        anim->SetFloat("Turn", turnAmount);
        anim->SetBool("Crouch", crouch);
        anim->SetBool("OnGround", !mover || mover->isGrounded());
    }
}

}  // namespace ss
