#include "kits/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "kits/vehicle/vehicle_recovery.h"

namespace ss {

namespace {
// Below this forward speed a held brake backs the car up instead.
constexpr float kReverseBelow = 1.0f;
// Headway: a car that has not got this far, metres, from where it last made
// some is going nowhere (a car rocking against what holds it too). Full
// reverse from rest covers it in about half a second.
constexpr float kHeadway = 0.5f;
// Rolling against the way asked faster than this, m/s, is the end of a
// stop, not a car held fast.
constexpr float kTurningRound = 0.3f;
// With wheels off the ground, slower than this, m/s, is not driving (faster
// is a car over a bump or a kerb).
constexpr float kSlowInTheAir = 4.0f;
// Its roof tilted further than 60 degrees from the sky: on its side or roof.
constexpr float kTippedUp = 0.5f;
// Righting it where it stands when no free place is near: raised this much.
constexpr float kRightInPlace = 0.6f;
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
        .Field("stuckAfter", &V::stuckAfter)
        .Property("recoveries", &V::recoveries)
        .Property("stuckTime", &V::stuckTime)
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
    if (!(v.stuckAfter > 0.0f)) return "stuckAfter must be above 0";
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
    stuckTime_ = 0.0f;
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
    WatchForStuck(forward);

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

void VehicleController::WatchForStuck(float forward) {
    const bool reversing = brake_ > 0.0f && throttle_ <= 0.0f && forward <= kReverseBelow;
    const bool asking = throttle_ > 0.0f || reversing;
    const glm::vec3 at = transform().position();
    const bool tipped = transform().up().y < kTippedUp;
    const glm::vec2 moved(at.x - headwayFrom_.x, at.z - headwayFrom_.z);
    // On its wheels and still rolling the other way (reverse engaged at
    // the end of a stop, gas while rolling back): it is turning round, not
    // stuck. A car rocking on what props it up has wheels in the air.
    bool allDown = true;
    if (const RaycastVehicle* v = vehicle_.p.get())
        for (int i = 0; i < v->wheelCount(); ++i) allDown = allDown && v->wheelOnGround(i);
    const float direction = reversing ? -1.0f : 1.0f;
    const bool turningRound = allDown && !tipped && forward * direction < -kTurningRound;
    // Tipped, or slow with wheels off the ground (rocking on a figure or a
    // block under it): whatever it moves is no headway.
    const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    const bool slow = !body || glm::length(body->velocity()) < kSlowInTheAir;
    const bool helpless = tipped || (!allDown && slow);
    if (!asking || stuckTime_ == 0.0f || turningRound ||
        (!helpless && glm::length(moved) > kHeadway)) {
        headwayFrom_ = at;
        stuckTime_ = asking ? time().fixedDeltaTime : 0.0f;
        return;
    }
    stuckTime_ += time().fixedDeltaTime;
    if (stuckTime_ < stuckAfter) return;
    stuckTime_ = 0.0f;
    FreeItself(direction);
}

void VehicleController::FreeItself(float direction) {
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (!body) return;
    VehicleFootprint footprint;
    if (const BoxCollider* box = gameObject().GetComponent<BoxCollider>()) {
        footprint.halfSize = box->size() * 0.5f;
        footprint.center = box->center();
    }
    float track = 0.0f, base = 0.0f;
    for (const glm::vec3& h : restHubs_) {
        track = std::max(track, std::abs(h.x));
        base = std::max(base, std::abs(h.z));
    }
    if (track > 0.0f) footprint.wheelHalfTrack = track;
    if (base > 0.0f) footprint.wheelHalfBase = base;

    const glm::vec3 at = transform().position();
    const glm::quat rotation = transform().rotation();
    RecoveryPose pose;
    if (!FindRecoveryPose(PhysicsService::Of(scene()).world(), body->bodyId(), footprint, at,
                          rotation, direction, pose)) {
        // Boxed in: at least back on its wheels, where it stands.
        pose.position = at + glm::vec3(0.0f, kRightInPlace, 0.0f);
        pose.rotation = UprightHeading(rotation);
    }
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    steerAngle_ = 0.0f;
    ++recoveries_;
}

void VehicleController::LateUpdate() {
    if (!vehicle_.p || !vehicle_.p->valid()) return;
    const int n = std::min<int>(vehicle_.p->wheelCount(), static_cast<int>(wheels.size()));
    for (int i = 0; i < n; ++i)
        if (Transform* w = wheels[i].get())
            w->SetPositionAndRotation(vehicle_.p->wheelPosition(i), vehicle_.p->wheelRotation(i));
}

}  // namespace ss
