/*
 * Holds the settings of a physics body and passes them on to the world while the object is active.
 * A null service_ means the body is out of the world. Settings are stored in either case and
 * forwarded only when it is in, and MakeDesc packs the stored values into a description of the
 * body. Impulses, forces and angular velocity have no stored form, so outside the world they are
 * dropped.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/physics_service.h"
#include "engine/scene/scene.h"

namespace ss {

namespace {
// Drag slows a body by 1 / (1 + drag * step) each 0.02 s step; Bullet's
// damping keeps (1 - damping) of the velocity per second.
float DampingOf(float drag) {
    // Fifty steps of 0.02 s make one second, hence the exponent. Drag 1 keeps 1.02^-50, about 0.37
    // of the velocity, so the damping is about 0.63; drag 0 gives 0.
    return std::clamp(1.0f - std::pow(1.0f + drag * 0.02f, -50.0f), 0.0f, 1.0f);
}
}  // namespace

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
        .Op("AddImpulse", &Rigidbody::AddImpulse)
        .Op("AddForce", &Rigidbody::AddForce);
}

// The service, body id and collider list are deliberately not copied: the copy starts outside the
// world, and destroying it cannot remove the source's body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_),
      constraints_(o.constraints_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      velocity_(o.velocity_) {}

Rigidbody::~Rigidbody() {
    Leave();
}

// Reached from deactivation, OnBeforeDestroy and the destructor. The check lets a body that is not
// in the world pass through untouched.
void Rigidbody::Leave() {
    if (service_) service_->RemoveBody(*this);
}

void Rigidbody::OnHierarchyActiveChanged(bool active) {
    // Being told of activation while already in the world matches neither branch, so the body is
    // not added twice.
    if (active && !service_) {
        PhysicsService::Of(scene()).AddBody(*this);
    } else if (!active) {
        Leave();
    }
}

void Rigidbody::OnBeforeDestroy() {
    Leave();
}

BodyDesc Rigidbody::MakeDesc() const {
    BodyDesc d;
    d.type = isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    d.mass = mass_;
    d.position = transform().position();
    d.rotation = transform().rotation();
    d.velocity = velocity_;
    d.useGravity = useGravity_;
    d.constraints = static_cast<uint8_t>(constraints_);
    d.linearDamping = DampingOf(drag_);
    d.angularDamping = DampingOf(angularDrag_);
    d.userId = PhysicsService::UserIdOf(*this);
    return d;
}

void Rigidbody::SetMass(float mass) {
    // Bullet treats zero mass as immovable, so the mass is held slightly above zero.
    mass_ = std::max(mass, 1e-4f);
    if (service_) service_->world().SetMass(body_, mass_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (service_) service_->world().SetKinematic(body_, kinematic);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (service_) service_->world().SetUseGravity(body_, use);
}

void Rigidbody::SetConstraints(int constraints) {
    // Bits outside the freeze flags are masked off before the value is narrowed to eight bits.
    constraints_ = constraints & kFreezeAll;
    if (service_) service_->world().SetConstraints(body_, static_cast<uint8_t>(constraints_));
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    // SetDamping takes both values at once, so the unchanged angular one is sent again.
    if (service_) service_->world().SetDamping(body_, DampingOf(drag_), DampingOf(angularDrag_));
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (service_) service_->world().SetDamping(body_, DampingOf(drag_), DampingOf(angularDrag_));
}

glm::vec3 Rigidbody::velocity() const {
    return service_ ? service_->world().GetVelocity(body_) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    if (service_) {
        service_->world().SetVelocity(body_, v);
    } else {
        velocity_ = v;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return service_ ? service_->world().GetAngularVelocity(body_) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 v) {
    if (service_) service_->world().SetAngularVelocity(body_, v);
}

void Rigidbody::AddImpulse(glm::vec3 impulse) {
    if (service_) service_->world().AddImpulse(body_, impulse);
}

void Rigidbody::AddForce(glm::vec3 force) {
    if (service_) service_->world().AddForce(body_, force);
}

// Keeps the current rotation. Outside the world it does nothing, and the transform stays put as
// well.
void Rigidbody::MovePosition(glm::vec3 position) {
    if (!service_) return;
    service_->world().MoveKinematic(body_, position, transform().rotation());
    transform().SetPosition(position);
    // Read back from the transform and noted as the pose last exchanged with the body, since the
    // world has just been given this target.
    syncedPosition_ = transform().position();
}

bool Rigidbody::IsSleeping() const {
    return service_ && service_->world().IsSleeping(body_);
}

}  // namespace ss
