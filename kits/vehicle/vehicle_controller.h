#pragma once
// The vehicle kit's driver: makes the object's rigid body a four-wheeled car
// (a raycast vehicle: suspension and tyre friction per wheel), drives it from
// the virtual input and puts the wheel meshes where the wheels are.
//
// Input, all summed: the axes "Vertical" (up: throttle, down: brake, then
// reverse once nearly stopped) and "Horizontal" (steer), which the keys, the
// sticks and the on-screen joystick write; the drive canvas's held buttons
// "Throttle", "Brake", "SteerLeft", "SteerRight"; a controller's triggers
// ("TriggerRight" throttle, "TriggerLeft" brake, 0 to 1).
//
// Wheels: `wheels` lists four objects, front left, front right, rear left,
// rear right; each stands where its hub is with the spring at rest. The
// front pair steers, the rear pair drives, all four brake.
//
// A stuck car frees itself: when the player has asked it to go (gas, or
// reverse from a standstill) for `stuckAfter` seconds while it goes nowhere
// (against a wall, its nose on a figure, its wheels off the ground) or lies
// tipped on its side or roof, it hops back onto its wheels at the nearest
// free place facing open road (vehicle_recovery.h) and drives on from
// there. Nothing happens while the player asks for nothing.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/raycast_vehicle.h"

namespace ss {

template <class T>
class TypeBuilder;

class VehicleController : public Behaviour {
  public:
    ~VehicleController() override;
    static void Reflect(TypeBuilder<VehicleController>& t);
    static std::string CheckContent(const VehicleController& v);

    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Content: wheels and tuning.
    std::vector<Ref<Transform>> wheels;
    float wheelRadius = 0.45f;
    // Suspension and tyres (see RaycastVehicle).
    float suspensionRestLength = 0.5f;
    float suspensionStiffness = 30.0f;
    float dampingRelaxation = 2.3f;
    float dampingCompression = 4.4f;
    float frictionSlip = 3.0f;
    float rollInfluence = 0.1f;
    // Newtons per driven wheel at full throttle.
    float maxEngineForce = 3000.0f;
    // Brake impulse per wheel and step at full brake, and when coasting.
    float maxBrake = 40.0f;
    float coastBrake = 2.0f;
    // Engine force is cut above this forward speed, m/s (about 150 km/h).
    float maxSpeed = 42.0f;
    // Reverse: share of the engine force and top speed backwards.
    float reverseShare = 0.5f;
    float maxReverseSpeed = 10.0f;
    // Steering limit, degrees: at a standstill, and from `steerFadeSpeed`
    // m/s on (a fast car turns its wheels less, so it neither spins nor
    // rolls over).
    float maxSteerLow = 32.0f;
    float maxSteerHigh = 8.0f;
    float steerFadeSpeed = 30.0f;
    // How fast the wheels turn towards the wanted angle, degrees per second.
    float steerRate = 120.0f;
    // Seconds of going nowhere with the player on the gas before the car
    // frees itself.
    float stuckAfter = 0.75f;

    // Read by the camera rig, the interface and tests.
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }
    // Forward speed, m/s; 0 without a vehicle.
    float speed() const;
    // Radians, the front wheels' angle now.
    float steeringAngle() const { return steerAngle_; }
    // The steering limit at this speed, degrees.
    float SteerLimitAt(float speed) const;
    RaycastVehicle* vehicle() { return vehicle_.p.get(); }
    // How many times the car has freed itself.
    int recoveries() const { return recoveries_; }
    // Seconds the car has been going nowhere with the player on the gas.
    float stuckTime() const { return stuckTime_; }

  private:
    bool EnsureVehicle();
    void ReadInput();
    void WatchForStuck(float forward);
    // `direction` +1 forward, -1 reversing.
    void FreeItself(float direction);

    // A copy (a spawned car) takes the tuning and builds its own vehicle.
    struct Slot {
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
        std::unique_ptr<RaycastVehicle> p;
    };
    Slot vehicle_;
    // Hub places at rest in the chassis frame, taken once.
    std::vector<glm::vec3> restHubs_;
    float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f;
    float steerAngle_ = 0.0f;
    float stuckTime_ = 0.0f;
    // Where the car stood when it last made headway with the player asking.
    glm::vec3 headwayFrom_{0.0f};
    int recoveries_ = 0;
};

}  // namespace ss
