#include "kits/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"

namespace ss {

namespace {
// Below this forward speed a held brake backs the car up instead.
constexpr float kReverseBelow = 1.0f;
}  // namespace

VehicleController::~VehicleController() = default;

void VehicleController::Reflect(TypeBuilder<VehicleController>& t) {
    using V = VehicleController;
    t.Field("wheels", &V::wheels)
        .Required()
        .Field("wheelRadius", &V::wheelRadius)
        .Field("suspensionRestLength", &V::suspensionRestLength)
        .Field("suspensionStiffness", &V::suspensionStiffness)
        .Field("dampingRelaxation", &V::dampingRelaxation)
        .Field("dampingCompression", &V::dampingCompression)
        .Field("frictionSlip", &V::frictionSlip)
        .Field("rollInfluence", &V::rollInfluence)
        .Field("maxEngineForce", &V::maxEngineForce)
        .Field("maxBrake", &V::maxBrake)
        .Field("coastBrake", &V::coastBrake)
        .Field("maxSpeed", &V::maxSpeed)
        .Field("reverseShare", &V::reverseShare)
        .Field("maxReverseSpeed", &V::maxReverseSpeed)
        .Field("maxSteerLow", &V::maxSteerLow)
        .Field("maxSteerHigh", &V::maxSteerHigh)
        .Field("steerFadeSpeed", &V::steerFadeSpeed)
        .Field("steerRate", &V::steerRate)
        .Property("speed", &V::speed)
        .Property("throttle", &V::throttle)
        .Property("brake", &V::brake)
        .Property("steer", &V::steer)
        .Property("steeringAngle", &V::steeringAngle)
        .ContentCheck(&V::CheckContent);
}

std::string VehicleController::CheckContent(const VehicleController& v) {
    if (v.wheels.size() != 4)
        return "wheels needs four wheels (front left, front right, rear left, rear right)";
    for (const auto& w : v.wheels)
        if (!w.get()) return "wheels has an empty wheel";
    if (!(v.wheelRadius > 0.0f)) return "wheelRadius must be above 0";
    if (!(v.suspensionRestLength > 0.0f)) return "suspensionRestLength must be above 0";
    if (!(v.steerFadeSpeed > 0.0f)) return "steerFadeSpeed must be above 0";
    return "";
}

float VehicleController::speed() const {
    return vehicle_.p && vehicle_.p->valid() ? vehicle_.p->forwardSpeed() : 0.0f;
}

float VehicleController::SteerLimitAt(float v) const {
    const float share = std::clamp(std::abs(v) / steerFadeSpeed, 0.0f, 1.0f);
    return maxSteerLow + (maxSteerHigh - maxSteerLow) * share;
}

void VehicleController::OnDisable() {
    // The body leaves the world with the object; a fresh vehicle is made on
    // the body it comes back with.
    vehicle_.p.reset();
    throttle_ = brake_ = steer_ = 0.0f;
    steerAngle_ = 0.0f;
}

bool VehicleController::EnsureVehicle() {
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (!body || !body->inWorld()) {
        vehicle_.p.reset();
        return false;
    }
    if (vehicle_.p && vehicle_.p->valid() && vehicle_.p->chassis() == body->bodyId()) return true;
    if (restHubs_.empty())
        for (const auto& w : wheels)
            if (Transform* t = w.get())
                restHubs_.push_back(transform().InverseTransformPoint(t->position()));
    WheelDesc descs[4];
    const int n = std::min<int>(4, static_cast<int>(restHubs_.size()));
    for (int i = 0; i < n; ++i) {
        // The ray starts a spring's length above the hub at rest.
        descs[i].connection = restHubs_[i] + glm::vec3(0.0f, suspensionRestLength, 0.0f);
        descs[i].radius = wheelRadius;
        descs[i].front = i < 2;
    }
    VehicleTuning tuning;
    tuning.suspensionRestLength = suspensionRestLength;
    tuning.suspensionStiffness = suspensionStiffness;
    tuning.dampingRelaxation = dampingRelaxation;
    tuning.dampingCompression = dampingCompression;
    tuning.frictionSlip = frictionSlip;
    tuning.rollInfluence = rollInfluence;
    vehicle_.p =
        std::make_unique<RaycastVehicle>(PhysicsService::Of(scene()).world(), body->bodyId(),
                                         tuning, std::span<const WheelDesc>(descs, n));
    if (!vehicle_.p->valid()) {
        vehicle_.p.reset();
        return false;
    }
    return true;
}

void VehicleController::ReadInput() {
    const InputState& in = engine().input();
    const float vertical = in.GetAxis("Vertical");
    float t = std::max(vertical, 0.0f);
    float b = std::max(-vertical, 0.0f);
    if (in.GetButton("Throttle")) t = 1.0f;
    if (in.GetButton("Brake")) b = 1.0f;
    t = std::max(t, in.GetAxis("TriggerRight"));
    b = std::max(b, in.GetAxis("TriggerLeft"));
    float s = in.GetAxis("Horizontal");
    if (in.GetButton("SteerLeft")) s -= 1.0f;
    if (in.GetButton("SteerRight")) s += 1.0f;
    throttle_ = std::clamp(t, 0.0f, 1.0f);
    brake_ = std::clamp(b, 0.0f, 1.0f);
    steer_ = std::clamp(s, -1.0f, 1.0f);
}

void VehicleController::FixedUpdate() {
    if (!EnsureVehicle()) return;
    ReadInput();
    RaycastVehicle& v = *vehicle_.p;
    const float forward = v.forwardSpeed();

    float engine = 0.0f;
    float brake = 0.0f;
    if (throttle_ > 0.0f && forward < maxSpeed) engine = throttle_ * maxEngineForce;
    if (brake_ > 0.0f) {
        if (forward > kReverseBelow) {
            brake = brake_ * maxBrake;
            engine = 0.0f;
        } else if (throttle_ <= 0.0f && forward > -maxReverseSpeed) {
            engine = -brake_ * maxEngineForce * reverseShare;
        }
    }
    if (engine == 0.0f && brake == 0.0f) brake = coastBrake;
    for (int i = 0; i < v.wheelCount(); ++i) {
        v.SetEngineForce(i, i >= 2 ? engine : 0.0f);
        v.SetBrake(i, brake);
    }

    // Speed-dependent limit, reached at a bounded rate so a tap of a key
    // does not snap the wheels across.
    const float want = glm::radians(steer_ * SteerLimitAt(forward));
    const float step = glm::radians(steerRate) * time().fixedDeltaTime;
    steerAngle_ += std::clamp(want - steerAngle_, -step, step);
    v.SetSteering(0, steerAngle_);
    v.SetSteering(1, steerAngle_);
}

void VehicleController::LateUpdate() {
    if (!vehicle_.p || !vehicle_.p->valid()) return;
    const int n = std::min<int>(vehicle_.p->wheelCount(), static_cast<int>(wheels.size()));
    for (int i = 0; i < n; ++i)
        if (Transform* w = wheels[i].get())
            w->SetPositionAndRotation(vehicle_.p->wheelPosition(i), vehicle_.p->wheelRotation(i));
}

}  // namespace ss
