#pragma once
// The scene's physics: one PhysicsWorld, made on first use, stepped in the
// fixed step, and the bridge between it and the scene's components.
//
// Each fixed step: poses that code changed go to the bodies (a moved
// transform moves its body), the world steps, dynamic bodies write their
// poses back, particles fly and ray-test, and then the step's events are
// delivered: contact begin/end, trigger entries, particle strikes, in the
// world's sorted order. Events go to every behaviour of the collider's
// object and, for a collider on a child, of the object carrying its rigid
// body. A handler may destroy or switch off anything: before each call the
// receiving object and the other collider are looked up again, and nothing
// reaches an object that is gone or inactive.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_service.h"

namespace ss {

class CharacterMover;
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Scene;
struct Collision;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsService final : public SceneService {
  public:
    explicit PhysicsService(Scene& scene);
    ~PhysicsService() override;
    static PhysicsService& Of(Scene& scene);

    PhysicsWorld& world() { return world_; }
    void FixedStep(float dt) override;

    // Every enabled collider touching the sphere, once per collider (an
    // object with two colliders inside appears twice), in a stable order.
    void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                       bool includeTriggers = true);
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                         bool includeTriggers = true);
    // Closest solid collider along the ray within maxDistance, passing
    // through the colliders of `ignore`.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 bool includeTriggers = false, const Rigidbody* ignore = nullptr);

    // Closest fixed (static) collider met by a sphere of `radius` swept from
    // `from` to `to`: cameras keep clear of the level with it. `hit.point`
    // is where the sphere's centre stops; starting inside something hits at
    // distance 0.
    bool SphereCastStatic(glm::vec3 from, glm::vec3 to, float radius, RaycastHit& hit);

    // Engine side, called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RefreshCollider(Collider& collider);  // shape or trigger flag changed
    void AddMover(CharacterMover& mover);
    void RemoveMover(CharacterMover& mover);
    void AddParticles(ParticleSystem& particles);
    void RemoveParticles(ParticleSystem& particles);
    void ReportStrike(ParticleSystem& emitter, GameObject& struck);
    // The live particle systems, for drawing.
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    // The collider a world user id stands for; null once it is gone.
    static Collider* ColliderOf(uint64_t userId);
    static uint64_t UserIdOf(const Object& object);

  private:
    struct Strike {
        Ref<ParticleSystem> emitter;
        Ref<GameObject> struck;
    };

    Rigidbody* FindOwner(Collider& collider) const;
    void Attach(Collider& collider, Rigidbody* body);
    void Detach(Collider& collider);
    void RehomeSubtree(GameObject& root);
    static uint64_t PlacingStamp(const Collider& collider);
    void SyncToWorld();
    void SyncFromWorld();
    void DeliverContacts();
    void DeliverTriggers();
    void DeliverStrikes();
    void SendCollision(Collider& self, Collider& other, const ContactEvent& e, bool selfIsA,
                       bool enter);
    void SendTrigger(Collider& self, Collider& other, bool enter);

    Scene& scene_;
    PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<CharacterMover*> movers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Strike> strikes_;
    std::vector<OverlapHit> overlapScratch_;
    std::vector<Collider*> rehomeScratch_;
    std::vector<Collider*> orphanScratch_;
};

}  // namespace ss
