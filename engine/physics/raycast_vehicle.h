#pragma once
// A wheeled vehicle on a movable body of the physics world: Bullet's raycast
// vehicle, each wheel a ray from its connection point down to the ground,
// with a spring and damper along the ray and tyre friction where it lands.
// The vehicle acts inside every physics step (engine force, brakes, steering
// as last set); its wheels read back in world space for the wheel meshes.
//
// The wheel rays see the world's solid colliders (no triggers) except the
// chassis's own. Ground that is not a moving body stands for one fixed body,
// so the tyres grip on level geometry, roads and static props alike.
//
// Frame of the chassis: +x right, +y up, +z forward (the engine's).
#include <memory>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"

class btRaycastVehicle;
class btRigidBody;

namespace ss {

class PhysicsWorld;

struct WheelDesc {
    glm::vec3 connection{0.0f};  // chassis frame: where the suspension ray starts
    float radius = 0.4f;
    bool front = false;  // steered
};

struct VehicleTuning {
    float suspensionRestLength = 0.5f;
    float suspensionStiffness = 30.0f;
    float dampingRelaxation = 2.3f;
    float dampingCompression = 4.4f;
    float frictionSlip = 3.0f;
    float rollInfluence = 0.1f;
    float maxSuspensionTravelCm = 50.0f;
};

class RaycastVehicle {
  public:
    // The body must be dynamic; it is kept awake while the vehicle exists.
    RaycastVehicle(PhysicsWorld& world, BodyId chassis, const VehicleTuning& tuning,
                   std::span<const WheelDesc> wheels);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    BodyId chassis() const { return chassis_; }
    // False once the chassis body is gone: the vehicle then does nothing.
    bool valid() const;
    int wheelCount() const;

    void SetEngineForce(int wheel, float force);
    void SetBrake(int wheel, float brake);
    // Radians about the chassis's up axis; positive turns towards +x.
    void SetSteering(int wheel, float radians);
    float steering(int wheel) const;

    // Speed along the chassis's forward axis, m/s (negative backing up).
    float forwardSpeed() const;
    bool wheelOnGround(int wheel) const;
    // World pose of the wheel's hub: steering and roll included.
    glm::vec3 wheelPosition(int wheel) const;
    glm::quat wheelRotation(int wheel) const;

  private:
    class Raycaster;
    PhysicsWorld& world_;
    BodyId chassis_;
    btRigidBody* body_ = nullptr;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace ss
