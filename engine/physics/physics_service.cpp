#include "engine/physics/physics_service.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace ss {

namespace {

// The object's transform by the inline path: the step asks for it for every
// body and collider.
Transform& Placed(const Component& c) {
    return c.gameObject().transform();
}

// Code moved a transform when its pose left the last exchanged one by more
// than float noise; below that, re-posing would only wake sleeping bodies.
bool Moved(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
    // A quaternion and its negation are the same rotation, hence abs. The dot is the cosine of
    // half the angle between them, so the rotation limit is about 0.16 degrees.
    return glm::distance(p0, p1) > 1e-4f || std::abs(glm::dot(q0, q1)) < 1.0f - 1e-6f;
}

// The world position, rotation and scale of `t` in one walk up its parents:
// the values of position(), rotation() and lossyScale(), which walk it once
// each. The step reads them for every collider, so the walk is shared.
void WorldPose(const Transform& t, glm::vec3& p, glm::quat& q, glm::vec3& s) {
    p = t.localPosition();
    q = t.localRotation();
    s = t.localScale();
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p = a->localRotation() * (a->localScale() * p) + a->localPosition();
        q = a->localRotation() * q;
        s = a->localScale() * s;
    }
}

}  // namespace

// The newest stamp among the transforms that decide where a collider sits in
// the world: all its own and parents' for a static one; for one on a body,
// those between it and the body's object, and the body's last move by code
// (not the step's write-back, which carries the collider along unchanged).
uint64_t PhysicsService::PlacingStamp(const Collider& c) {
    if (!c.body_) return Placed(c).worldStamp();
    const Transform* bodyAt = &Placed(*c.body_);
    uint64_t newest = c.body_->codeStamp_;
    for (const Transform* t = &Placed(c); t != bodyAt; t = t->parent()) {
        // Moved out from under its body without being rehomed: the relative
        // pose then changes with every move of the body.
        if (!t) return std::max(Placed(c).worldStamp(), bodyAt->worldStamp());
        newest = std::max(newest, t->stamp());
    }
    return newest;
}

namespace {

// Moves the last entry into the gap, so list order is not kept; an absent item is ignored.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

PhysicsService::PhysicsService(Scene& scene) : scene_(scene) {}

PhysicsService::~PhysicsService() {
    // Objects normally go before their scene's services; anything still
    // registered (an object kept across loads) forgets this world.
    for (Rigidbody* b : bodies_) {
        b->service_ = nullptr;
        b->body_ = {};
        b->colliders_.clear();
    }
    for (Collider* c : colliders_) {
        c->service_ = nullptr;
        c->body_ = nullptr;
        c->collider_ = {};
        c->staticBody_ = {};
    }
    for (CharacterMover* m : movers_) {
        // The motor was built on world_, which still exists while this destructor body runs.
        m->motor_.reset();
        m->service_ = nullptr;
    }
}

PhysicsService& PhysicsService::Of(Scene& scene) {
    return scene.Service<PhysicsService>();
}

// Index in the high half, generation in the low: index 5 and generation 3 give 21474836483, which
// ColliderOf splits back into the same pair.
uint64_t PhysicsService::UserIdOf(const Object& object) {
    return (static_cast<uint64_t>(object.id().index) << 32) | object.id().generation;
}

Collider* PhysicsService::ColliderOf(uint64_t userId) {
    const ObjectId id{static_cast<uint32_t>(userId >> 32), static_cast<uint32_t>(userId)};
    return dynamic_cast<Collider*>(ObjectRegistry::Find(id));
}

// --- registration ------------------------------------------------------------

Rigidbody* PhysicsService::FindOwner(Collider& collider) const {
    // The walk starts at the collider's own object, so the nearest body wins; a Rigidbody not
    // registered with this service is passed over.
    for (Transform* t = &collider.transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
        if (body && body->service_ == this) return body;
    }
    return nullptr;
}

void PhysicsService::Attach(Collider& c, Rigidbody* body) {
    c.syncedStamp_ = UINT64_MAX;
    const Transform& t = c.transform();
    const glm::vec3 scale = t.lossyScale();
    ColliderDesc desc;
    if (!c.MakeShape(scale, desc.shape)) return;
    desc.isTrigger = c.isTrigger();
    desc.userId = c.userId();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    if (body) {
        // Pose relative to the body's object.
        const glm::quat inv = glm::inverse(body->transform().rotation());
        c.syncedPosition_ = inv * (position - body->transform().position());
        c.syncedRotation_ = glm::normalize(inv * rotation);
        desc.center = c.syncedPosition_ + c.syncedRotation_ * (c.center() * scale);
        desc.rotation = c.syncedRotation_;
        c.collider_ = world_.AddCollider(body->body_, desc);
        if (c.collider_.IsNone()) return;
        c.body_ = body;
        body->colliders_.push_back(&c);
    } else {
        BodyDesc bd;
        bd.type = BodyType::Static;
        bd.position = position;
        bd.rotation = rotation;
        bd.userId = desc.userId;
        c.staticBody_ = world_.CreateBody(bd);
        desc.center = c.center() * scale;
        c.collider_ = world_.AddCollider(c.staticBody_, desc);
        c.syncedPosition_ = position;
        c.syncedRotation_ = rotation;
    }
    c.syncedScale_ = scale;
}

// Destroying a static body takes its collider along, while a collider on a rigid body is removed
// singly because the body lives on. One that has neither only gets its handles cleared.
void PhysicsService::Detach(Collider& c) {
    if (c.body_) {
        Erase(c.body_->colliders_, &c);
        world_.RemoveCollider(c.collider_);
        c.body_ = nullptr;
    } else if (!c.staticBody_.IsNone()) {
        world_.DestroyBody(c.staticBody_);
    }
    c.staticBody_ = {};
    c.collider_ = {};
}

void PhysicsService::AddCollider(Collider& c) {
    if (c.service_) return;
    c.service_ = this;
    colliders_.push_back(&c);
    Attach(c, FindOwner(c));
}

void PhysicsService::RemoveCollider(Collider& c) {
    if (c.service_ != this) return;
    Detach(c);
    Erase(colliders_, &c);
    c.service_ = nullptr;
}

void PhysicsService::RefreshCollider(Collider& c) {
    if (c.service_ != this) return;
    Detach(c);
    Attach(c, FindOwner(c));
}

void PhysicsService::RehomeSubtree(GameObject& root) {
    // The scratch list is shared by the recursion, which is why the children are visited only
    // after this loop is done with it.
    rehomeScratch_.clear();
    root.GetComponents(rehomeScratch_);
    for (Collider* c : rehomeScratch_) {
        // A mover's collider belongs to its motor, not to Attach.
        if (c->service_ != this || dynamic_cast<CharacterMover*>(c)) continue;
        Rigidbody* owner = FindOwner(*c);
        if (owner != c->body_) {
            Detach(*c);
            Attach(*c, owner);
        }
    }
    for (Transform* child : root.transform().children()) RehomeSubtree(child->gameObject());
}

void PhysicsService::AddBody(Rigidbody& body) {
    if (body.service_) return;
    body.service_ = this;
    const BodyDesc desc = body.MakeDesc();
    body.body_ = world_.CreateBody(desc);
    body.syncedStamp_ = UINT64_MAX;
    body.codeStamp_ = 0;
    body.awakeAtPull_ = true;
    body.syncedPosition_ = desc.position;
    body.syncedRotation_ = desc.rotation;
    bodies_.push_back(&body);
    // Colliders already in the world below this object now belong to it.
    RehomeSubtree(body.gameObject());
}

void PhysicsService::RemoveBody(Rigidbody& body) {
    if (body.service_ != this) return;
    // The body keeps its list's room for when it comes back (a pooled copy
    // switched on again), so its colliders rejoin it without allocating.
    std::vector<Collider*>& orphans = orphanScratch_;
    orphans.assign(body.colliders_.begin(), body.colliders_.end());
    body.colliders_.clear();
    for (Collider* c : orphans) {
        c->body_ = nullptr;  // the body goes with all its colliders
        c->collider_ = {};
    }
    world_.DestroyBody(body.body_);
    body.body_ = {};
    body.service_ = nullptr;
    Erase(bodies_, &body);
    // Colliders that stay in play join a rigid body further up, or turn
    // static; those whose object is going away just wait for their own
    // removal.
    for (Collider* c : orphans) {
        if (c->gameObject().activeInHierarchy() && !c->gameObject().destroying()) {
            Attach(*c, FindOwner(*c));
        }
    }
}

void PhysicsService::AddMover(CharacterMover& mover) {
    if (mover.service_) return;
    mover.service_ = this;
    mover.motor_ = std::make_unique<CharacterMotor>(world_, mover.Settings(),
                                                    mover.transform().position(), mover.userId());
    // The mover borrows the motor's collider handle and is not put in colliders_ here; SyncToWorld
    // handles it through SyncToMotor instead.
    mover.collider_ = mover.motor_->collider();
    mover.syncedPosition_ = mover.transform().position();
    movers_.push_back(&mover);
}

void PhysicsService::RemoveMover(CharacterMover& mover) {
    if (mover.service_ != this) return;
    mover.motor_.reset();
    mover.collider_ = {};
    mover.service_ = nullptr;
    Erase(movers_, &mover);
}

void PhysicsService::AddParticles(ParticleSystem& particles) {
    if (std::find(particles_.begin(), particles_.end(), &particles) == particles_.end()) {
        particles_.push_back(&particles);
    }
}

void PhysicsService::RemoveParticles(ParticleSystem& particles) {
    Erase(particles_, &particles);
}

// --- the step ----------------------------------------------------------------

void PhysicsService::SyncToWorld() {
    // Only transforms whose stamps moved since the last exchange are read:
    // static level geometry and parked bodies cost a few loads each.
    for (Rigidbody* b : bodies_) {
        const uint64_t stamp = Placed(*b).worldStamp();
        if (stamp == b->syncedStamp_) continue;
        b->syncedStamp_ = stamp;
        b->codeStamp_ = stamp;
        glm::vec3 p, scale;
        glm::quat q;
        WorldPose(Placed(*b), p, q, scale);
        if (!Moved(p, q, b->syncedPosition_, b->syncedRotation_)) continue;
        if (b->isKinematic()) {
            world_.MoveKinematic(b->body_, p, q);
        } else {
            world_.SetPose(b->body_, p, q);
        }
        b->syncedPosition_ = p;
        b->syncedRotation_ = q;
    }
    for (Collider* c : colliders_) {
        if (c->collider_.IsNone()) continue;  // not in the world (no usable shape)
        const uint64_t stamp = PlacingStamp(*c);
        if (stamp == c->syncedStamp_) continue;
        c->syncedStamp_ = stamp;
        glm::vec3 p, scale;
        glm::quat q;
        WorldPose(Placed(*c), p, q, scale);
        if (c->body_) {
            if (&c->body_->gameObject() == &c->gameObject()) {
                p = glm::vec3(0.0f);
                q = glm::quat(1, 0, 0, 0);
            } else {
                glm::vec3 bodyAt, bodyScale;
                glm::quat bodyRotation;
                WorldPose(Placed(*c->body_), bodyAt, bodyRotation, bodyScale);
                const glm::quat inv = glm::inverse(bodyRotation);
                p = inv * (p - bodyAt);
                q = glm::normalize(inv * q);
            }
        }
        const bool scaled = glm::distance(scale, c->syncedScale_) > 1e-5f;
        if (!scaled && !Moved(p, q, c->syncedPosition_, c->syncedRotation_)) continue;
        if (c->body_) {
            // A part moved within its body (animation) or was rescaled.
            ShapeDesc shape;
            if (c->MakeShape(scale, shape)) {
                world_.SetGeometry(c->collider_, shape, p + q * (c->center() * scale), q);
            }
        } else if (scaled) {
            Detach(*c);
            Attach(*c, nullptr);
            c->syncedStamp_ = stamp;
            continue;
        } else {
            world_.SetPose(c->staticBody_, p, q);
        }
        c->syncedPosition_ = p;
        c->syncedRotation_ = q;
        c->syncedScale_ = scale;
    }
    for (CharacterMover* m : movers_) m->SyncToMotor();
}

void PhysicsService::SyncFromWorld() {
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic()) continue;
        // A body asleep now and at the last read has not moved since: only
        // the pose set from code (already exchanged) moves a sleeping body.
        const bool awake = !world_.IsSleeping(b->body_);
        if (!awake && !b->awakeAtPull_) continue;
        b->awakeAtPull_ = awake;
        const glm::vec3 p = world_.GetPosition(b->body_);
        const glm::quat q = world_.GetRotation(b->body_);
        if (!Moved(p, q, b->syncedPosition_, b->syncedRotation_)) continue;
        Placed(*b).SetPositionAndRotation(p, q);
        b->syncedPosition_ = p;
        b->syncedRotation_ = q;
        // This write is the body's own: it is no news for the next exchange.
        b->syncedStamp_ = Placed(*b).worldStamp();
    }
    for (CharacterMover* m : movers_) m->SyncFromMotor();
}

void PhysicsService::FixedStep(float dt) {
    // The order matters: particles ray-test against poses already stepped, and event handlers run
    // only after the world and the particles are finished.
    SyncToWorld();
    world_.Step(dt);
    SyncFromWorld();
    strikes_.clear();
    // Index loop: a system may not be removed here, but stay safe anyway.
    for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->Simulate(dt, *this);
    DeliverContacts();
    DeliverTriggers();
    DeliverStrikes();
}

// --- queries -----------------------------------------------------------------

void PhysicsService::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                                   bool includeTriggers) {
    out.clear();
    world_.OverlapSphere(center, radius, overlapScratch_, includeTriggers);
    for (const OverlapHit& h : overlapScratch_) {
        if (Collider* c = ColliderOf(h.userId)) out.push_back(c);
    }
}

std::vector<Collider*> PhysicsService::OverlapSphere(glm::vec3 center, float radius,
                                                     bool includeTriggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, includeTriggers);
    return out;
}

bool PhysicsService::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                             RaycastHit& hit, bool includeTriggers, const Rigidbody* ignore) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused as well as zero and negative values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    // The direction need not have unit length: (0, 0, 2) with maxDistance 10 ends 10 units away,
    // and a hit at fraction 0.25 then reports distance 2.5.
    const glm::vec3 to = origin + direction / length * maxDistance;
    QueryOptions options;
    options.includeTriggers = includeTriggers;
    // The body handle means something only in this service's world.
    if (ignore && ignore->service_ == this) options.ignoreBody = ignore->body_;
    RayHit ray;
    if (!world_.Raycast(origin, to, ray, options)) return false;
    Collider* c = ColliderOf(ray.userId);
    if (!c) return false;
    hit.collider = c;
    hit.point = ray.point;
    hit.normal = ray.normal;
    hit.distance = ray.fraction * maxDistance;
    return true;
}

bool PhysicsService::SphereCastStatic(glm::vec3 from, glm::vec3 to, float radius, RaycastHit& hit) {
    QueryOptions options;
    options.staticOnly = true;
    RayHit sweep;
    if (!world_.SphereCast(from, to, radius, sweep, options)) return false;
    hit.collider = ColliderOf(sweep.userId);
    hit.point = sweep.point;
    hit.normal = sweep.normal;
    hit.distance = sweep.fraction * glm::length(to - from);
    return true;
}

void PhysicsService::ReportStrike(ParticleSystem& emitter, GameObject& struck) {
    // Held as Refs because contact and trigger handlers run first and may destroy either object.
    strikes_.push_back({Ref<ParticleSystem>(emitter), Ref<GameObject>(struck)});
}

}  // namespace ss
