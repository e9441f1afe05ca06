#pragma once
// The walking character kit: walks its object on the ground through the
// object's CharacterMover (or, without one, by moving the object) and
// drives the animator's "Forward" and "Turn" floats and "OnGround" /
// "Crouch" bools. Its users either hand it a move to face and follow
// (`Move`) or steer it themselves (`Turn`, then `Walk` along any line).
// Called from a physics step by an input script; it does nothing while its
// object is off.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class WalkingCharacter : public Behaviour {
  public:
    static void Reflect(TypeBuilder<WalkingCharacter>& t);

    // `move` is in world space; its length (clamped to 1) is the walking
    // pace. Turns towards it by at most turnSpeed this step, then walks.
    void Move(glm::vec3 move, bool crouch, bool jump);
    // Turns the heading about the vertical by `degrees` at once (positive:
    // to the right, seen from above).
    void Turn(float degrees);
    // Walks along `move` (clamped to length 1) without turning, so a
    // steered character can back away while it keeps facing ahead.
    void Walk(glm::vec3 move, bool crouch);

    // Metres per second at a full move.
    float moveSpeed = 6.0f;
    // Degrees per second the heading may turn towards a move.
    float turnSpeed = 540.0f;

    // Last values handed to the animator (tests and the runner read them).
    // forwardAmount is the pace along the heading: negative when backing.
    float forwardAmount = 0.0f;
    float turnAmount = 0.0f;

  private:
    // The move on the ground, at most 1 long; its length in `pace`.
    static glm::vec3 Flatten(glm::vec3 move, float& pace);
    void Step(glm::vec3 move, float forward, bool crouch);
};

}  // namespace ss
