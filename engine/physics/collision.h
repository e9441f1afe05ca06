#pragma once
// What a behaviour learns of a contact: the other side. Valid for the call
// only (a handler may destroy the other object afterwards).
#include <glm/vec3.hpp>

namespace ss {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    GameObject* gameObject = nullptr;  // the other collider's object
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
    glm::vec3 point{0.0f};             // a contact point (world)
    glm::vec3 normal{0.0f};            // from the other side towards this one
    glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus this one's
};

}  // namespace ss
