#pragma once
// One Bullet dynamics world: bodies, their colliders, the fixed step with
// contact and trigger events, and the queries scripts and particles use.
//
// Layout in Bullet. A movable (dynamic or kinematic) body is one btRigidBody
// whose shape is its one convex solid collider, or a compound of them when it
// has several or an offset one. Every other collider is a "part": its own
// btCollisionObject placed at the body's pose times the collider's offset —
// triggers (Bullet has no per-child trigger flag), every collider of a static
// body, and mesh colliders of movable bodies (which then move with the body
// kinematically). Parts of movable bodies are re-placed before each step.
//
// Pools. Destroying a body or collider parks its Bullet objects instead of
// deleting them: they stay in the world, switched off by their ProxyInfo, far
// from everything. Creating one takes a parked object first. Shapes come from
// a shared cache. So projectiles spawned and destroyed every frame allocate
// nothing once the pools have grown.
//
// Deferred rebuilds. Collider changes mark their body; the body's Bullet
// shape is rebuilt once, at the next step or query.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_types.h"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace ss {

class BroadphaseFilter;
class FilteredDispatcher;
class ShapeCache;
struct ProxyInfo;
class PooledDynamicsWorld;

class PhysicsWorld {
  public:
    static constexpr float kFixedStep = 0.02f;

    explicit PhysicsWorld(glm::vec3 gravity = glm::vec3(0.0f, -9.81f, 0.0f));
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- bodies -----------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    // Its colliders go with it. Contacts it had end at the next step.
    void DestroyBody(BodyId id);
    bool IsAlive(BodyId id) const;
    size_t bodyCount() const { return liveBodies_; }

    BodyType GetType(BodyId id) const;
    // Static <-> movable re-creates the Bullet object (rare, allocates);
    // dynamic <-> kinematic is a flag flip.
    void SetType(BodyId id, BodyType type);
    void SetKinematic(BodyId id, bool kinematic);
    bool IsKinematic(BodyId id) const { return GetType(id) == BodyType::Kinematic; }
    float GetMass(BodyId id) const;
    void SetMass(BodyId id, float mass);
    uint64_t GetUserId(BodyId id) const;

    // Dynamic bodies are teleported (velocity kept); kinematic bodies move
    // there during the next step and push what is in the way.
    void SetPose(BodyId id, glm::vec3 position, glm::quat rotation);
    // Kinematic bodies only: reach this pose during the next step, with the
    // velocity that takes, so dynamic bodies in the way are pushed.
    void MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation);
    glm::vec3 GetPosition(BodyId id) const;
    glm::quat GetRotation(BodyId id) const;

    glm::vec3 GetVelocity(BodyId id) const;
    void SetVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, glm::vec3 velocity);
    // Impulse through the centre of mass: velocity change = impulse / mass.
    void AddImpulse(BodyId id, glm::vec3 impulse);
    void AddForce(BodyId id, glm::vec3 force);
    uint8_t GetConstraints(BodyId id) const;
    void SetConstraints(BodyId id, uint8_t constraints);
    void SetUseGravity(BodyId id, bool useGravity);
    // Fractions of linear and angular velocity lost per second.
    void SetDamping(BodyId id, float linear, float angular);
    bool IsSleeping(BodyId id) const;

    // --- colliders --------------------------------------------------------
    // None (and an error line) when the shape is unusable.
    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);
    void RemoveCollider(ColliderId id);
    bool IsAlive(ColliderId id) const;
    BodyId GetBody(ColliderId id) const;
    uint64_t GetUserId(ColliderId id) const;
    const ColliderDesc* GetDesc(ColliderId id) const;
    void SetEnabled(ColliderId id, bool enabled);
    void SetTrigger(ColliderId id, bool isTrigger);
    // New shape and offset; false (nothing changed) when the shape is unusable.
    bool SetGeometry(ColliderId id, const ShapeDesc& shape, glm::vec3 center, glm::quat rotation);

    // --- stepping ---------------------------------------------------------
    void Step(float dt = kFixedStep);
    uint64_t stepCount() const { return stepCount_; }
    // This step's events, sorted by collider pair; valid until the next step.
    const std::vector<ContactEvent>& contactEvents() const { return tracker_.contactEvents(); }
    const std::vector<TriggerEvent>& triggerEvents() const { return tracker_.triggerEvents(); }
    const std::vector<TriggerEvent>& triggerExits() const { return tracker_.triggerExits(); }
    const std::vector<TouchingPair>& touchingPairs() const { return tracker_.touching(); }

    // --- queries ----------------------------------------------------------
    // Closest hit on the segment from..to.
    bool Raycast(glm::vec3 from, glm::vec3 to, RayHit& hit, const QueryOptions& options = {});
    // Closest hit of a sphere of `radius` swept from..to; `hit.point` is the
    // sphere's centre where it stops. A sphere that already touches something
    // at `from` hits at fraction 0 with that contact's normal unknown (zero).
    bool SphereCast(glm::vec3 from, glm::vec3 to, float radius, RayHit& hit,
                    const QueryOptions& options = {});
    // Every enabled collider touching the sphere, once per collider (an
    // object with two colliders inside counts twice), sorted by collider id.
    // `out` is cleared first; it keeps its capacity.
    void OverlapSphere(glm::vec3 center, float radius, std::vector<OverlapHit>& out,
                       bool includeTriggers = true);

    // Bit-exact digest of every live body's pose and velocities and of the
    // touching pairs: equal across runs of the same steps on one build.
    uint64_t StateHash() const;

    // --- for the character mover and benchmarks (engine/physics only) ------
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }
    btRigidBody* rigidBody(BodyId id);
    // Marks a kinematic body as a character mover: it is kept out of
    // static/kinematic geometry after each step (see CharacterMotor).
    void SetMover(BodyId id, bool mover);
    // Applies pending collider changes (done by Step and the queries).
    void Flush();

  private:
    struct ColliderRecord;
    struct BodyRecord;

    BodyRecord* Find(BodyId id);
    const BodyRecord* Find(BodyId id) const;
    ColliderRecord* Find(ColliderId id);
    const ColliderRecord* Find(ColliderId id) const;
    BodyId IdOf(uint32_t slot) const;
    ColliderId ColliderIdOf(uint32_t slot) const;

    void MakeRigidBody(BodyRecord& b, uint32_t slot);
    void ApplyMotion(BodyRecord& b);
    void ApplyMass(BodyRecord& b);
    void MarkDirty(uint32_t bodySlot);
    void Rebuild(uint32_t bodySlot);
    void PlacePart(ColliderRecord& c, const BodyRecord& b);
    void ParkPart(ColliderRecord& c);
    ProxyInfo* NewPartInfo();
    void ParkRigidBody(BodyRecord& b, uint32_t slot);
    void RefreshPairs(btCollisionObject* object);
    // Hands the object's box to the broadphase now, after a pose or shape
    // change of ours, and makes the step work it out afresh next time too.
    void RefreshBox(btCollisionObject* object);
    PooledDynamicsWorld& Pooled();  // world_, which is always one
    void SyncParts();
    void CollectPairs();
    void RecoverMovers();
    ColliderId Resolve(const btCollisionObject* object, int childIndex) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<FilteredDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<BroadphaseFilter> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<ShapeCache> shapes_;
    glm::vec3 gravity_;

    std::vector<BodyRecord> bodies_;
    std::vector<ColliderRecord> colliders_;
    std::vector<uint32_t> freeStatic_;   // parked static body slots
    std::vector<uint32_t> freeMovable_;  // parked movable body slots (own a btRigidBody)
    std::vector<uint32_t> freeColliders_;
    std::vector<std::unique_ptr<ProxyInfo[]>> partInfos_;  // parts' user data, never moved
    size_t partInfosUsed_ = 0;                             // in the last block
    std::vector<uint32_t> dirty_;
    std::vector<uint32_t> movers_;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;  // query buffers, reused
    size_t liveBodies_ = 0;
    uint64_t stepCount_ = 0;
    ContactTracker tracker_;
};

}  // namespace ss
