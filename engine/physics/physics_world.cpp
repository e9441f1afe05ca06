#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_heap.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_world_records.h"
#include "engine/physics/physics_world_scratch.h"
#include "engine/physics/pooled_dynamics_world.h"
#include "engine/physics/pooled_solver.h"
#include "engine/physics/shape_cache.h"

namespace ss {

namespace {

constexpr size_t kCollidersPerSlot = 8;

// Parked objects wait far below the level, each at its own spot so that
// they never overlap one another in the broadphase.
btVector3 ParkingSpot(uint32_t slot, float layer) {
    // Slots fill a grid 128 wide with 1000 units between places: slot 300 in layer 1 waits at
    // (44000, -1100000, 2000), from 300 % 128 = 44 and 300 / 128 = 2. Bodies use layer 0 and parts
    // layer 1, because a body and a collider can have the same slot number.
    return btVector3(static_cast<float>(slot % 128) * 1000.0f, -1.0e6f - layer * 1.0e5f,
                     static_cast<float>(slot / 128) * 1000.0f);
}

// The comparison is exact. A tiny offset, or the quaternion (-1, 0, 0, 0) that means the same
// rotation, counts as not identity and merely sends the collider through the compound.
bool IsIdentity(const glm::vec3& center, const glm::quat& rotation) {
    return center == glm::vec3(0.0f) && rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

const char* ShapeName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return "box";
        case ShapeKind::Sphere:
            return "sphere";
        case ShapeKind::Capsule:
            return "capsule";
        case ShapeKind::Mesh:
            return "mesh";
    }
    return "?";
}

}  // namespace

// The heap's hook goes in before this world's first Bullet block.
PhysicsWorld::PhysicsWorld(glm::vec3 gravity)
    : config_((BulletHeap::Install(), std::make_unique<btDefaultCollisionConfiguration>())),
      dispatcher_(std::make_unique<FilteredDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<BroadphaseFilter>()),
      solver_(std::make_unique<PooledSolver>()),
      shapes_(std::make_unique<ShapeCache>()),
      gravity_(gravity),
      scratch_(std::make_unique<Scratch>()) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_ = std::make_unique<PooledDynamicsWorld>(
        dispatcher_.get(), static_cast<btDbvtBroadphase*>(broadphase_.get()), solver_.get(),
        config_.get());
    world_->setGravity(bt::ToBt(gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's world touches its objects when it goes, so take them out first.
    auto& objects = world_->getCollisionObjectArray();
    // Bullet fills a removed place with the last object, so walking from the end skips none. The
    // array holds rigid bodies and parts alike, and removeCollisionObject handles both.
    for (int i = objects.size() - 1; i >= 0; --i) world_->removeCollisionObject(objects[i]);
    bodies_.clear();
    colliders_.clear();
}

// --- lookup ----------------------------------------------------------------

PhysicsWorld::BodyRecord* PhysicsWorld::Find(BodyId id) {
    if (id.index >= bodies_.size()) return nullptr;
    BodyRecord& b = bodies_[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}
const PhysicsWorld::BodyRecord* PhysicsWorld::Find(BodyId id) const {
    return const_cast<PhysicsWorld*>(this)->Find(id);
}
PhysicsWorld::ColliderRecord* PhysicsWorld::Find(ColliderId id) {
    if (id.index >= colliders_.size()) return nullptr;
    ColliderRecord& c = colliders_[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}
const PhysicsWorld::ColliderRecord* PhysicsWorld::Find(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->Find(id);
}
bool PhysicsWorld::IsAlive(BodyId id) const {
    return Find(id) != nullptr;
}
bool PhysicsWorld::IsAlive(ColliderId id) const {
    return Find(id) != nullptr;
}

// Null for a dead id and also for a static body, which has no btRigidBody and exists in Bullet
// only through its parts.
btRigidBody* PhysicsWorld::rigidBody(BodyId id) {
    BodyRecord* b = Find(id);
    return b ? b->rigid.get() : nullptr;
}

// --- bodies ----------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    const bool isStatic = desc.type == BodyType::Static;
    std::vector<uint32_t>& pool = isStatic ? freeStatic_ : freeMovable_;
    uint32_t slot;
    if (!pool.empty()) {
        slot = pool.back();
        pool.pop_back();
    } else {
        slot = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
        BodyRecord& fresh = bodies_.back();
        fresh.isStatic = isStatic;
        fresh.info = std::make_unique<ProxyInfo>();
        fresh.info->body = slot;
        // Slots pass between objects (a round's slot goes to a traffic car
        // next): lists with room for a few colliders from the start keep a
        // bigger object taking a smaller one's slot from reaching the heap.
        fresh.colliders.reserve(kCollidersPerSlot);
        fresh.children.reserve(kCollidersPerSlot);
        if (!isStatic) MakeRigidBody(fresh, slot);
    }
    BodyRecord& b = bodies_[slot];
    b.alive = true;
    b.dirty = false;
    b.type = desc.type;
    b.mover = false;
    b.mass = std::max(desc.mass, 1e-4f);
    b.useGravity = desc.useGravity;
    b.constraints = desc.constraints;
    b.userId = desc.userId;
    b.position = desc.position;
    b.rotation = desc.rotation;
    b.friction = desc.friction;
    b.restitution = desc.restitution;
    b.linearDamping = desc.linearDamping;
    b.angularDamping = desc.angularDamping;
    b.colliders.clear();
    b.children.clear();
    b.recovery.setZero();
    b.info->live = false;
    b.info->motion = ProxyMotion::Static;
    if (b.rigid) {
        btRigidBody* r = b.rigid.get();
        const btTransform pose = bt::ToBt(desc.position, desc.rotation);
        r->setWorldTransform(pose);
        r->setInterpolationWorldTransform(pose);
        r->setLinearVelocity(bt::ToBt(desc.velocity));
        r->setAngularVelocity(btVector3(0, 0, 0));
        r->setInterpolationLinearVelocity(bt::ToBt(desc.velocity));
        r->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        r->clearForces();
        ApplyMotion(b);
        RefreshBox(r);
    }
    ++liveBodies_;
    MarkDirty(slot);
    return IdOf(slot);
}

// Runs once per movable slot and needs b.info to exist already. The body is added with mass 1 even
// if it will be kinematic, because Bullet decides on adding whether a body joins its list of
// non-static ones; this way the slot can later switch to dynamic without being added again.
void PhysicsWorld::MakeRigidBody(BodyRecord& b, uint32_t slot) {
    b.compound = std::make_unique<btCompoundShape>(false, 4);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(),
                                                  btVector3(1, 1, 1));
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(b.info.get());
    b.rigid->setWorldTransform(btTransform(btQuaternion::getIdentity(), ParkingSpot(slot, 0)));
    world_->addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
}

// Pushes the record's type, gravity, locks, friction and damping into Bullet. It can be repeated
// at will, and every change of type, constraints or mover flag comes through here. It needs a
// btRigidBody, so callers keep static bodies out.
void PhysicsWorld::ApplyMotion(BodyRecord& b) {
    btRigidBody* r = b.rigid.get();
    // The static flag is cleared along with the kinematic one because Bullet raises it whenever
    // ApplyMass sets a zero mass.
    int flags = r->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r->setCollisionFlags(flags);
    // Keeps Bullet from overwriting the body's own gravity with the world's, which would undo
    // useGravity = false.
    r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool dynamic = b.type == BodyType::Dynamic;
    r->setGravity(dynamic && b.useGravity ? bt::ToBt(gravity_) : btVector3(0, 0, 0));
    if (dynamic) {
        // The forced call is needed: Bullet's plain setter ignores requests to leave
        // DISABLE_SIMULATION, the parked state, or DISABLE_DEACTIVATION, the kinematic one.
        r->forceActivationState(ACTIVE_TAG);
        r->setDeactivationTime(0);
    } else {
        // Moved by code: it must never fall asleep and stop touching things.
        r->forceActivationState(DISABLE_DEACTIVATION);
    }
    const uint8_t c = b.constraints;
    // A factor of 0 removes an axis from the solver's response. With kFreezePositionY alone the
    // linear factor is (1, 0, 1).
    r->setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                 c & kFreezePositionZ ? 0 : 1));
    r->setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                  c & kFreezeRotationZ ? 0 : 1));
    r->setFriction(b.friction);
    r->setRestitution(b.restitution);
    r->setDamping(b.linearDamping, b.angularDamping);
    // The mover flag wins over the body type. Parts carry their own copy, so it is passed on
    // below; a collider that was never placed as a part has no partInfo yet and gets the value in
    // PlacePart.
    b.info->motion =
        b.mover ? ProxyMotion::Mover : (dynamic ? ProxyMotion::Dynamic : ProxyMotion::Kinematic);
    for (uint32_t c : b.colliders) {
        if (colliders_[c].partInfo) colliders_[c].partInfo->motion = b.info->motion;
    }
    ApplyMass(b);
}

// Inertia comes from the shape currently set on the body, so Rebuild calls this only after
// swapping the shape. Anything not dynamic gets zero mass, which Bullet treats as infinitely
// heavy.
void PhysicsWorld::ApplyMass(BodyRecord& b) {
    btRigidBody* r = b.rigid.get();
    if (b.type != BodyType::Dynamic) {
        r->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = r->getCollisionShape();
        if (b.children.empty()) {
            // With no solid collider there is no shape to measure, so a solid ball stands in: 2/5
            // * m * 0.5 * 0.5 = 0.1 * m. Zero inertia would leave the body unable to turn.
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a 0.5 m ball
        } else {
            shape->calculateLocalInertia(b.mass, inertia);
        }
        r->setMassProps(b.mass, inertia);
    }
    r->updateInertiaTensor();
}

void PhysicsWorld::ParkRigidBody(BodyRecord& b, uint32_t slot) {
    btRigidBody* r = b.rigid.get();
    while (b.compound->getNumChildShapes() > 0) {
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    }
    b.compound->recalculateLocalAabb();
    if (r->getCollisionShape() != b.compound.get()) r->setCollisionShape(b.compound.get());
    Pooled().ForgetBox(r);  // the compound changed in place
    b.info->live = false;
    const btTransform spot(btQuaternion::getIdentity(), ParkingSpot(slot, 0));
    r->setWorldTransform(spot);
    r->setInterpolationWorldTransform(spot);
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->clearForces();
    r->forceActivationState(DISABLE_SIMULATION);
    RefreshPairs(r);
    RefreshBox(r);
}

// A dead id is ignored, so destroying twice is harmless. Collider slots are released with the
// body, and their generations rise so old collider ids stop resolving.
void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRecord* b = Find(id);
    if (!b) return;
    for (uint32_t c : b->colliders) {
        ColliderRecord& cr = colliders_[c];
        if (cr.partActive) ParkPart(cr);
        cr.alive = false;
        ++cr.generation;
        // The slot may lie unused for long, so its hold on the mesh is dropped now.
        cr.desc.shape.mesh.reset();
        freeColliders_.push_back(c);
    }
    b->colliders.clear();
    b->children.clear();
    if (b->rigid) ParkRigidBody(*b, id.index);
    if (b->mover) movers_.erase(std::find(movers_.begin(), movers_.end(), id.index));
    b->mover = false;
    b->alive = false;
    // The slot may still be listed in dirty_. Rebuild skips it while it is dead or clean, and if
    // it is reused before the Flush and listed twice, the first visit clears the flag and the
    // second does nothing.
    b->dirty = false;
    ++b->generation;
    (b->isStatic ? freeStatic_ : freeMovable_).push_back(id.index);
    --liveBodies_;
}

BodyType PhysicsWorld::GetType(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
    BodyRecord* b = Find(id);
    if (!b || b->type == type) return;
    // True only when the change crosses between static and movable, since the two kinds of slot
    // own different Bullet objects.
    if ((type == BodyType::Static) != b->isStatic) {
        // Another kind of slot: move the colliders over to a new body.
        BodyDesc desc;
        desc.type = type;
        desc.mass = b->mass;
        desc.position = GetPosition(id);
        desc.rotation = GetRotation(id);
        desc.useGravity = b->useGravity;
        desc.constraints = b->constraints;
        desc.friction = b->friction;
        desc.restitution = b->restitution;
        desc.linearDamping = b->linearDamping;
        desc.angularDamping = b->angularDamping;
        desc.userId = b->userId;
        std::vector<ColliderDesc> descs;
        // Copied before DestroyBody, which empties the collider list and drops the mesh
        // references. The record pointer is not used after that, as CreateBody may move the array.
        for (uint32_t c : b->colliders) descs.push_back(colliders_[c].desc);
        DestroyBody(id);
        const BodyId fresh = CreateBody(desc);
        for (const ColliderDesc& d : descs) AddCollider(fresh, d);
        return;
    }
    b->type = type;
    ApplyMotion(*b);
    // Contacts cached under the old type are dropped so the next test starts afresh.
    RefreshPairs(b->rigid.get());
}

// Static bodies are left alone; without the check, passing false would turn level geometry into
// dynamic bodies.
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    const BodyRecord* b = Find(id);
    if (!b || b->isStatic) return;
    SetType(id, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = Find(id);
    if (!b) return;
    // Kept for static and kinematic bodies as well, so the value is there if the type later
    // becomes dynamic.
    b->mass = std::max(mass, 1e-4f);
    if (b->rigid) ApplyMass(*b);
}

uint64_t PhysicsWorld::GetUserId(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b ? b->userId : 0;
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRecord* b = Find(id);
    if (!b) return;
    b->position = position;
    b->rotation = rotation;
    if (btRigidBody* r = b->rigid.get()) {
        // A teleport: the interpolation pose moves too, so a kinematic body
        // does not take the jump for a velocity and fling what it touches.
        const btTransform pose = bt::ToBt(position, rotation);
        r->setWorldTransform(pose);
        r->setInterpolationWorldTransform(pose);
        if (b->type == BodyType::Dynamic) r->activate(true);
        RefreshBox(r);
    }
    for (uint32_t c : b->colliders) {
        if (colliders_[c].partActive) PlacePart(colliders_[c], *b);
    }
}

void PhysicsWorld::MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRecord* b = Find(id);
    if (!b || !b->rigid || b->type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    b->rigid->setWorldTransform(bt::ToBt(position, rotation));
    RefreshBox(b->rigid.get());
    for (uint32_t c : b->colliders) {
        if (colliders_[c].partActive) PlacePart(colliders_[c], *b);
    }
}

glm::vec3 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRecord* b = Find(id);
    if (!b) return glm::vec3(0.0f);
    // The record's position is not updated as a movable body moves, so Bullet's transform is read
    // whenever there is one.
    return b->rigid ? bt::ToGlm(b->rigid->getWorldTransform().getOrigin()) : b->position;
}

glm::quat PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRecord* b = Find(id);
    if (!b) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return b->rigid ? bt::ToGlm(b->rigid->getWorldTransform().getRotation()) : b->rotation;
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b && b->rigid ? bt::ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* b = Find(id);
    if (!b || !b->rigid || b->type != BodyType::Dynamic) return;
    // The factor strips locked axes: with Y frozen, (3, 4, 0) becomes (3, 0, 0). Waking follows,
    // since a sleeping body would not move with its new velocity.
    b->rigid->setLinearVelocity(bt::ToBt(velocity) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b && b->rigid ? bt::ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* b = Find(id);
    if (!b || !b->rigid || b->type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(bt::ToBt(velocity) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, glm::vec3 impulse) {
    BodyRecord* b = Find(id);
    if (!b || !b->rigid || b->type != BodyType::Dynamic) return;
    b->rigid->activate(true);
    b->rigid->applyCentralImpulse(bt::ToBt(impulse));
}

void PhysicsWorld::AddForce(BodyId id, glm::vec3 force) {
    BodyRecord* b = Find(id);
    if (!b || !b->rigid || b->type != BodyType::Dynamic) return;
    b->rigid->activate(true);
    // Bullet sums forces and clears them at the end of its simulation call, so a lasting push has
    // to be added again for each step.
    b->rigid->applyCentralForce(bt::ToBt(force));
}

uint8_t PhysicsWorld::GetConstraints(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b ? b->constraints : 0;
}

void PhysicsWorld::SetConstraints(BodyId id, uint8_t constraints) {
    BodyRecord* b = Find(id);
    if (!b) return;
    b->constraints = constraints;
    // Goes through the full ApplyMotion, which also wakes a dynamic body so that a lifted lock
    // takes effect at once.
    if (b->rigid) ApplyMotion(*b);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRecord* b = Find(id);
    if (!b) return;
    b->useGravity = useGravity;
    // For other types the flag is only stored; ApplyMotion reads it when the body turns dynamic.
    if (b->rigid && b->type == BodyType::Dynamic) {
        b->rigid->setGravity(useGravity ? bt::ToBt(gravity_) : btVector3(0, 0, 0));
        b->rigid->activate(true);
    }
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    BodyRecord* b = Find(id);
    if (!b) return;
    b->linearDamping = linear;
    b->angularDamping = angular;
    if (b->rigid) b->rigid->setDamping(linear, angular);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b && b->rigid && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetMover(BodyId id, bool mover) {
    BodyRecord* b = Find(id);
    // The flag and membership of movers_ change together, here and in DestroyBody, so the find
    // below is sure to succeed and a slot is listed at most once.
    if (!b || !b->rigid || b->mover == mover) return;
    b->mover = mover;
    if (mover) {
        movers_.push_back(id.index);
    } else {
        movers_.erase(std::find(movers_.begin(), movers_.end(), id.index));
    }
    ApplyMotion(*b);
    RefreshPairs(b->rigid.get());
}

// --- colliders -------------------------------------------------------------

ColliderId PhysicsWorld::AddCollider(BodyId body, const ColliderDesc& desc) {
    BodyRecord* b = Find(body);
    if (!b) return {};
    // The shape is fetched before a slot is taken, so a refusal leaves the pools and the body as
    // they were.
    btCollisionShape* shape = shapes_->Get(desc.shape);
    if (!shape) {
        log::Error(std::string("physics: unusable ") + ShapeName(desc.shape.kind) +
                   " collider (sizes must be positive, a mesh must be given); not added");
        return {};
    }
    uint32_t slot;
    if (!freeColliders_.empty()) {
        slot = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        slot = static_cast<uint32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    ColliderRecord& c = colliders_[slot];
    c.alive = true;
    c.body = body.index;
    c.desc = desc;
    c.shape = shape;
    b->colliders.push_back(slot);
    // Nothing reaches Bullet here. Several colliders added in a row cost one rebuild, as the body
    // is queued once.
    MarkDirty(body.index);
    return ColliderIdOf(slot);
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    ColliderRecord* c = Find(id);
    if (!c) return;
    BodyRecord& b = bodies_[c->body];
    b.colliders.erase(std::find(b.colliders.begin(), b.colliders.end(), id.index));
    // A part leaves at once, while a solid collider remains in the body's Bullet shape until the
    // rebuild queued below.
    if (c->partActive) ParkPart(*c);
    c->alive = false;
    ++c->generation;
    c->desc.shape.mesh.reset();
    freeColliders_.push_back(id.index);
    MarkDirty(c->body);
}

BodyId PhysicsWorld::GetBody(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? IdOf(c->body) : BodyId{};
}

uint64_t PhysicsWorld::GetUserId(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->desc.userId : 0;
}

// Points into colliders_, so the result must not be kept across AddCollider, which may move the
// array. Null for a dead id.
const ColliderDesc* PhysicsWorld::GetDesc(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? &c->desc : nullptr;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = Find(id);
    if (!c || c->desc.enabled == enabled) return;
    c->desc.enabled = enabled;
    MarkDirty(c->body);
}

// A rebuild is needed because the change moves a convex collider of a movable body between the
// body's own shape and a separate part.
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* c = Find(id);
    if (!c || c->desc.isTrigger == isTrigger) return;
    c->desc.isTrigger = isTrigger;
    MarkDirty(c->body);
}

bool PhysicsWorld::SetGeometry(ColliderId id, const ShapeDesc& shape, glm::vec3 center,
                               glm::quat rotation) {
    ColliderRecord* c = Find(id);
    if (!c) return false;
    btCollisionShape* s = shapes_->Get(shape);
    if (!s) {
        log::Error(std::string("physics: unusable ") + ShapeName(shape.kind) +
                   " collider shape; the old shape is kept");
        return false;
    }
    // Written only once the new shape is known to be usable, so a failure leaves shape and offset
    // untouched. Trigger, enabled and user id keep their values.
    c->desc.shape = shape;
    c->desc.center = center;
    c->desc.rotation = rotation;
    c->shape = s;
    MarkDirty(c->body);
    return true;
}

// --- rebuilding --------------------------------------------------------------

void PhysicsWorld::MarkDirty(uint32_t bodySlot) {
    BodyRecord& b = bodies_[bodySlot];
    if (b.dirty) return;
    b.dirty = true;
    dirty_.push_back(bodySlot);
}

void PhysicsWorld::Flush() {
    // Rebuild may not add to dirty_ (it never marks), so a plain loop is safe.
    for (uint32_t slot : dirty_) Rebuild(slot);
    dirty_.clear();
}

void PhysicsWorld::Rebuild(uint32_t slot) {
    BodyRecord& b = bodies_[slot];
    if (!b.dirty || !b.alive) return;
    b.dirty = false;
    b.children.clear();
    if (btRigidBody* r = b.rigid.get()) {
        for (uint32_t c : b.colliders) {
            const ColliderDesc& d = colliders_[c].desc;
            if (d.enabled && !d.isTrigger && d.shape.kind != ShapeKind::Mesh)
                b.children.push_back(c);
        }
        while (b.compound->getNumChildShapes() > 0) {
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        }
        b.directShape =
            b.children.size() == 1 && IsIdentity(colliders_[b.children[0]].desc.center,
                                                 colliders_[b.children[0]].desc.rotation);
        btCollisionShape* shape = b.compound.get();
        if (b.directShape) {
            shape = colliders_[b.children[0]].shape;
        } else {
            for (uint32_t c : b.children) {
                const ColliderDesc& d = colliders_[c].desc;
                b.compound->addChildShape(bt::ToBt(d.center, d.rotation), colliders_[c].shape);
            }
        }
        b.compound->recalculateLocalAabb();
        Pooled().ForgetBox(r);  // the compound changed in place
        if (r->getCollisionShape() != shape) r->setCollisionShape(shape);
        b.info->live = !b.children.empty();
        // Continuous collision for anything that moves more than half its
        // smallest size in a step, so a fast shot cannot pass through a wall.
        float ccd = 0.0f;
        if (!b.children.empty()) {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = 0.5f * (hi - lo);
            ccd = 0.5f * std::min({half.x(), half.y(), half.z()});
        }
        r->setCcdMotionThreshold(ccd);
        r->setCcdSweptSphereRadius(ccd);
        ApplyMass(b);
        RefreshPairs(r);
        RefreshBox(r);
    }
    for (uint32_t c : b.colliders) {
        ColliderRecord& cr = colliders_[c];
        const bool part = b.isStatic || cr.desc.isTrigger || cr.desc.shape.kind == ShapeKind::Mesh;
        if (part && cr.desc.enabled) {
            PlacePart(cr, b);
        } else if (cr.partActive) {
            ParkPart(cr);
        }
    }
}

void PhysicsWorld::PlacePart(ColliderRecord& c, const BodyRecord& b) {
    const uint32_t slot = static_cast<uint32_t>(&c - colliders_.data());
    const btTransform bodyPose =
        b.rigid ? b.rigid->getWorldTransform() : bt::ToBt(b.position, b.rotation);
    const btTransform pose = bodyPose * bt::ToBt(c.desc.center, c.desc.rotation);
    int flags =
        b.isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool fresh = !c.part;
    if (fresh) {
        c.part = std::make_unique<btCollisionObject>();
        c.partInfo = NewPartInfo();
        c.part->setUserPointer(c.partInfo);
    }
    btCollisionObject* o = c.part.get();
    const bool changed = fresh || o->getCollisionShape() != c.shape ||
                         o->getCollisionFlags() != flags || !c.partInfo->live ||
                         c.partInfo->trigger != c.desc.isTrigger;
    ProxyInfo& info = *c.partInfo;
    info.body = c.body;
    info.collider = slot;
    info.motion = b.isStatic ? ProxyMotion::Static : b.info->motion;
    info.trigger = c.desc.isTrigger;
    info.live = true;
    o->setCollisionShape(c.shape);
    o->setCollisionFlags(flags);
    o->setFriction(b.friction);
    o->setRestitution(b.restitution);
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    o->forceActivationState(b.isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    if (fresh) {
        world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    } else {
        if (changed) RefreshPairs(o);
        RefreshBox(o);
    }
    c.partActive = true;
}

ProxyInfo* PhysicsWorld::NewPartInfo() {
    // In blocks, so a level that keeps making parts as its colliders trade
    // slots seldom reaches the heap for them.
    constexpr size_t kBlock = 256;
    if (partInfos_.empty() || partInfosUsed_ == kBlock) {
        partInfos_.push_back(std::make_unique<ProxyInfo[]>(kBlock));
        partInfosUsed_ = 0;
    }
    return &partInfos_.back()[partInfosUsed_++];
}

void PhysicsWorld::ParkPart(ColliderRecord& c) {
    const uint32_t slot = static_cast<uint32_t>(&c - colliders_.data());
    btCollisionObject* o = c.part.get();
    c.partInfo->live = false;
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), ParkingSpot(slot, 1)));
    o->forceActivationState(ISLAND_SLEEPING);
    RefreshPairs(o);
    RefreshBox(o);
    c.partActive = false;
}

PooledDynamicsWorld& PhysicsWorld::Pooled() {
    return static_cast<PooledDynamicsWorld&>(*world_);
}

void PhysicsWorld::RefreshBox(btCollisionObject* object) {
    Pooled().ForgetBox(object);
    world_->updateSingleAabb(object);
}

// An object without a broadphase handle is not in the world and has no pairs to clean. Bullet goes
// through its whole pair cache for this, so it is kept for real changes rather than plain
// movement.
void PhysicsWorld::RefreshPairs(btCollisionObject* object) {
    // Drops the pair's collision algorithms and their contact points; the
    // pairs themselves stay, and get fresh algorithms when next tested.
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    }
}

}  // namespace ss
