/*
 * Registers a collider component with the scene's PhysicsService while it is enabled and passes
 * later changes on. Setters store their value first, so one changed outside the world still has it
 * when OnEnable adds it.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/physics_service.h"
#include "engine/scene/scene.h"

namespace ss {

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property("center", &Collider::center, &Collider::SetCenter)
        .Property("walkable", &Collider::walkable, &Collider::SetWalkable);
}

// Copies settings only; service, body and ids stay at their defaults, so the copy is not in the
// world until it is enabled.
Collider::Collider(const Collider& o)
    : Behaviour(o), isTrigger_(o.isTrigger_), center_(o.center_), walkable_(o.walkable_) {}

Collider::~Collider() {
    if (service_) service_->RemoveCollider(*this);
}

uint64_t Collider::userId() const {
    return PhysicsService::UserIdOf(*this);
}

void Collider::OnEnable() {
    PhysicsService::Of(scene()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (service_) service_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A collider can have a service but no id, for instance when MakeShape failed.
    if (service_ && !collider_.IsNone()) service_->world().SetTrigger(collider_, trigger);
}

void Collider::SetCenter(glm::vec3 center) {
    center_ = center;
    Reshape();
}

void Collider::Reshape() {
    if (service_) service_->RefreshCollider(*this);
}

// Default for shapes without triangles: both lists stay untouched.
bool Collider::AppendWorldTriangles(std::vector<glm::vec3>&, std::vector<int>&) const {
    return false;
}

}  // namespace ss
