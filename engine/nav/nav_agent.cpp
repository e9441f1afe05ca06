#include "engine/nav/nav_agent.h"

#include "engine/core/type_builder.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/scene.h"

namespace ss {

// Properties go through the accessors, so setting speed by name also reaches the crowd, which a
// plain Field would not do.
void NavAgent::Reflect(TypeBuilder<NavAgent>& t) {
    t.Property("speed", &NavAgent::speed, &NavAgent::SetSpeed)
        .Property("acceleration", &NavAgent::acceleration, &NavAgent::SetAcceleration)
        .Property("angularSpeed", &NavAgent::angularSpeed, &NavAgent::SetAngularSpeed)
        .Property("radius", &NavAgent::radius, &NavAgent::SetRadius)
        .Property("height", &NavAgent::height, &NavAgent::SetHeight)
        .Property("baseOffset", &NavAgent::baseOffset, &NavAgent::SetBaseOffset)
        .Property("updateRotation", &NavAgent::updateRotation, &NavAgent::SetUpdateRotation)
        .Property("isStopped", &NavAgent::isStopped, &NavAgent::SetIsStopped)
        .Property("destination", &NavAgent::destination, &NavAgent::AssignDestination)
        .Property("isOnNavMesh", &NavAgent::isOnNavMesh)
        .Property("hasPath", &NavAgent::hasPath)
        .Property("velocity", &NavAgent::velocity)
        .Property("remainingDistance", &NavAgent::remainingDistance)
        .Op("SetDestination", &NavAgent::SetDestination)
        .Op("Warp", &NavAgent::Warp)
        .Op("ResetPath", &NavAgent::ResetPath);
}

// world_, id_ and synced keep their defaults: copying them would let the copy's destructor remove
// the original's placement.
NavAgent::NavAgent(const NavAgent& o)
    : Behaviour(o),
      speed_(o.speed_),
      acceleration_(o.acceleration_),
      angularSpeed_(o.angularSpeed_),
      radius_(o.radius_),
      height_(o.height_),
      baseOffset_(o.baseOffset_),
      updateRotation_(o.updateRotation_),
      isStopped_(o.isStopped_) {}

NavAgent::~NavAgent() {
    if (world_) world_->Remove(*this);
}

void NavAgent::OnEnable() {
    scene().Service<NavWorld>().Add(*this);
}

void NavAgent::OnDisable() {
    hasWanted_ = false;
    if (world_) world_->Remove(*this);
}

void NavAgent::Placed(NavWorld* world, NavAgentId id) {
    world_ = world;
    id_ = id;
    // A position recorded under an earlier placement no longer counts.
    synced = false;
}

NavCrowd* NavAgent::crowd() const {
    NavCrowd* c = world_ ? world_->crowd() : nullptr;
    // Having a world does not prove a place in its crowd, so the id is checked on each call.
    return c && c->Contains(id_) ? c : nullptr;
}

NavAgentParams NavAgent::MakeParams() const {
    NavAgentParams p;
    // The crowd works with the feet: an object at y 1.5 with baseOffset 0.5 stands at 1.0 on the
    // mesh.
    p.position = transform().position() - glm::vec3(0.0f, baseOffset_, 0.0f);
    p.radius = radius_;
    p.height = height_;
    p.speed = speed_;
    p.acceleration = acceleration_;
    return p;
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (NavCrowd* c = crowd()) {
        if (!c->SetDestination(id_, target)) return false;
        wanted_ = target;
        hasWanted_ = true;
        return true;
    }
    // In the scene but its mesh is still to come (a level switched on after
    // the agents woke): walk there once placed.
    if (world_ && !world_->crowd()) {
        wanted_ = target;
        hasWanted_ = true;
    }
    return false;
}

glm::vec3 NavAgent::destination() const {
    NavCrowd* c = crowd();
    if (c && c->HasDestination(id_)) {
        return c->Destination(id_) + glm::vec3(0.0f, baseOffset_, 0.0f);
    }
    return attached() ? transform().position() : glm::vec3(0.0f);
}

void NavAgent::ResetPath() {
    hasWanted_ = false;
    if (NavCrowd* c = crowd()) c->ClearDestination(id_);
}

bool NavAgent::Warp(glm::vec3 position) {
    NavCrowd* c = crowd();
    if (!c) return false;
    const glm::vec3 up(0.0f, baseOffset_, 0.0f);
    if (!c->Warp(id_, position - up)) return false;
    // The position is read back rather than taken from the argument, so object and agent agree
    // even if the crowd settled on another point. syncedPosition gets the same value as the
    // transform, so the world does not take this for a script's move.
    syncedPosition = c->Position(id_) + up;
    synced = true;
    transform().SetPosition(syncedPosition);
    return true;
}

void NavAgent::SetIsStopped(bool stopped) {
    // Stored first, so the setting is kept even while the agent is in no crowd.
    isStopped_ = stopped;
    if (NavCrowd* c = crowd()) c->SetStopped(id_, stopped);
}

void NavAgent::SetSpeed(float speed) {
    speed_ = speed;
    if (NavCrowd* c = crowd()) c->SetSpeed(id_, speed);
}

void NavAgent::SetAcceleration(float acceleration) {
    acceleration_ = acceleration;
    if (NavCrowd* c = crowd()) c->SetAcceleration(id_, acceleration);
}

bool NavAgent::isOnNavMesh() const {
    NavCrowd* c = crowd();
    return c && c->IsOnMesh(id_);
}

bool NavAgent::hasPath() const {
    NavCrowd* c = crowd();
    return c && c->HasDestination(id_);
}

glm::vec3 NavAgent::velocity() const {
    NavCrowd* c = crowd();
    return c ? c->Velocity(id_) : glm::vec3(0.0f);
}

float NavAgent::remainingDistance() const {
    NavCrowd* c = crowd();
    // Zero also stands for having no crowd, so on its own it does not prove arrival.
    return c ? c->RemainingDistance(id_) : 0.0f;
}

}  // namespace ss
