#include "engine/physics/raycast_vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace ss {

// Casts the suspension rays through the world's own query, so they skip
// triggers, parked objects and the chassis exactly as every other query does.
class RaycastVehicle::Raycaster final : public btVehicleRaycaster {
  public:
    Raycaster(PhysicsWorld& world, BodyId chassis) : world_(world) {
        options_.ignoreBody = chassis;
        options_.includeTriggers = false;
    }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        RayHit hit;
        if (!world_.Raycast(bt::ToGlm(from), bt::ToGlm(to), hit, options_)) return nullptr;
        result.m_hitPointInWorld = bt::ToBt(hit.point);
        result.m_hitNormalInWorld = bt::ToBt(hit.normal);
        result.m_distFraction = hit.fraction;
        // Friction needs a body on the ground side: a moving body is itself,
        // anything fixed is the one fixed body.
        if (world_.GetType(hit.body) == BodyType::Dynamic)
            if (btRigidBody* r = world_.rigidBody(hit.body)) return r;
        return &fixed_;
    }

  private:
    PhysicsWorld& world_;
    QueryOptions options_;
    btRigidBody fixed_{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)};
};

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, BodyId chassis, const VehicleTuning& tuning,
                               std::span<const WheelDesc> wheels)
    : world_(world), chassis_(chassis) {
    body_ = world.rigidBody(chassis);
    if (!body_ || world.GetType(chassis) != BodyType::Dynamic) {
        body_ = nullptr;
        return;
    }
    raycaster_ = std::make_unique<Raycaster>(world, chassis);
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = tuning.suspensionStiffness;
    t.m_suspensionCompression = tuning.dampingCompression;
    t.m_suspensionDamping = tuning.dampingRelaxation;
    t.m_frictionSlip = tuning.frictionSlip;
    t.m_maxSuspensionTravelCm = tuning.maxSuspensionTravelCm;
    vehicle_ = std::make_unique<btRaycastVehicle>(t, body_, raycaster_.get());
    body_->setActivationState(DISABLE_DEACTIVATION);
    vehicle_->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0);
    // Forward = up x axle, so the axle points to -x for +z forward.
    const btVector3 axle(-1, 0, 0);
    for (const WheelDesc& w : wheels) {
        btWheelInfo& info = vehicle_->addWheel(bt::ToBt(w.connection), down, axle,
                                               tuning.suspensionRestLength, w.radius, t, w.front);
        info.m_suspensionStiffness = tuning.suspensionStiffness;
        info.m_wheelsDampingRelaxation = tuning.dampingRelaxation;
        info.m_wheelsDampingCompression = tuning.dampingCompression;
        info.m_frictionSlip = tuning.frictionSlip;
        info.m_rollInfluence = tuning.rollInfluence;
    }
    world.bulletWorld().addAction(vehicle_.get());
}

RaycastVehicle::~RaycastVehicle() {
    if (vehicle_) world_.bulletWorld().removeAction(vehicle_.get());
}

bool RaycastVehicle::valid() const {
    return vehicle_ && world_.IsAlive(chassis_) && world_.rigidBody(chassis_) == body_;
}

int RaycastVehicle::wheelCount() const {
    return vehicle_ ? vehicle_->getNumWheels() : 0;
}

void RaycastVehicle::SetEngineForce(int wheel, float force) {
    if (wheel >= 0 && wheel < wheelCount()) vehicle_->applyEngineForce(force, wheel);
}

void RaycastVehicle::SetBrake(int wheel, float brake) {
    if (wheel >= 0 && wheel < wheelCount()) vehicle_->setBrake(brake, wheel);
}

void RaycastVehicle::SetSteering(int wheel, float radians) {
    if (wheel >= 0 && wheel < wheelCount()) vehicle_->setSteeringValue(radians, wheel);
}

float RaycastVehicle::steering(int wheel) const {
    return wheel >= 0 && wheel < wheelCount() ? vehicle_->getSteeringValue(wheel) : 0.0f;
}

float RaycastVehicle::forwardSpeed() const {
    if (!valid()) return 0.0f;
    const btVector3 forward = body_->getWorldTransform().getBasis().getColumn(2);
    return body_->getLinearVelocity().dot(forward);
}

bool RaycastVehicle::wheelOnGround(int wheel) const {
    return wheel >= 0 && wheel < wheelCount() &&
           vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

glm::vec3 RaycastVehicle::wheelPosition(int wheel) const {
    if (!valid() || wheel < 0 || wheel >= wheelCount()) return glm::vec3(0.0f);
    // From the last step's spring length at the chassis's pose now. (Bullet's
    // own wheel-transform update would also clear the ground contact until
    // the next step.)
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    const btVector3 hub = info.m_chassisConnectionPointCS +
                          info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength;
    return bt::ToGlm(body_->getWorldTransform() * hub);
}

glm::quat RaycastVehicle::wheelRotation(int wheel) const {
    if (!valid() || wheel < 0 || wheel >= wheelCount()) return glm::quat(1, 0, 0, 0);
    // Bullet's own wheel basis mirrors the axle (its x is the chassis's -x),
    // which is no rotation; the same pose is built here as one: chassis,
    // then steering about up, then the roll about the axle (forward roll is
    // positive about +x).
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    const glm::quat chassis = bt::ToGlm(body_->getWorldTransform().getRotation());
    return chassis * glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) *
           glm::angleAxis(info.m_rotation, glm::vec3(1, 0, 0));
}

}  // namespace ss
