#pragma once
// The walking character kit: walks its object on the ground along a
// move vector through the object's CharacterMover (or, without one, by
// moving the object), turns it to face the move, and drives the animator's
// "Forward" and "Turn" floats and "OnGround" / "Crouch" bools. Called from a
// physics step by an input script; it does nothing while its object is off.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class WalkingCharacter : public Behaviour {
  public:
    static void Reflect(TypeBuilder<WalkingCharacter>& t);

    // `move` is in world space; its length (clamped to 1) is the walking
    // pace. Uses this step's frame time.
    void Move(glm::vec3 move, bool crouch, bool jump);

    // Metres per second at a full move.
    float moveSpeed = 6.0f;
    // Degrees per second the heading may turn.
    float turnSpeed = 540.0f;

    // Last values handed to the animator (tests and the runner read them).
    float forwardAmount = 0.0f;
    float turnAmount = 0.0f;
};

}  // namespace ss
