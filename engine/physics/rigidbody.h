#pragma once
// Makes its object move under physics (or, kinematic, under code that still
// pushes other bodies). Colliders on the object and on descendants without a
// rigid body of their own belong to it. The scene's PhysicsService owns the
// Bullet side; this component holds the settings and forwards calls.
//
// While the object is inactive the body is out of the world; it comes back
// at the object's pose, at rest. Destroying the component leaves the
// object's colliders in place as static ones.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace ss {

template <class T>
class TypeBuilder;
class Collider;
class PhysicsService;

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    // A copy (spawned template) keeps the settings and starts at rest.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;
    static void Reflect(TypeBuilder<Rigidbody>& t);

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    int constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 v);
    // A push: the velocity changes by impulse / mass at once.
    void AddImpulse(glm::vec3 impulse);
    // A force over the next fixed step.
    void AddForce(glm::vec3 force);
    // Kinematic bodies: reach this pose in the next step, pushing what is in the way.
    void MovePosition(glm::vec3 position);
    bool IsSleeping() const;

    // Engine side.
    void OnHierarchyActiveChanged(bool active) override;
    void OnBeforeDestroy() override;
    BodyId bodyId() const { return body_; }
    bool inWorld() const { return service_ != nullptr; }

  private:
    friend class PhysicsService;
    BodyDesc MakeDesc() const;
    void Leave();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = 0;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 velocity_{0.0f};  // initial velocity, from content

    PhysicsService* service_ = nullptr;
    BodyId body_;
    std::vector<Collider*> colliders_;  // attached, registered colliders
    glm::vec3 syncedPosition_{0.0f};    // pose last exchanged with the body
    glm::quat syncedRotation_{1, 0, 0, 0};
    // The transform's world stamp at that exchange, and the last one that
    // came from code rather than from the step's own write-back: colliders
    // on the body look at the latter, as the body moving them is no change
    // of their place on it.
    uint64_t syncedStamp_ = UINT64_MAX;
    uint64_t codeStamp_ = 0;
    bool awakeAtPull_ = true;  // the body was awake when its pose was last read back
};

}  // namespace ss
