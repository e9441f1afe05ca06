#pragma once
// Base of the collider components. A collider belongs to the nearest
// Rigidbody on its object or an ancestor (and reports through it); with none
// it is static level geometry. Switching it off, or deactivating its object,
// takes it out of the world; making it a trigger takes effect at the next
// physics step.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/physics_types.h"

namespace ss {

template <class T>
class TypeBuilder;
class PhysicsService;
class Rigidbody;

class Collider : public Behaviour {
  public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;
    static void Reflect(TypeBuilder<Collider>& t);

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }
    void SetCenter(glm::vec3 center);
    // Content flag: navigation bakes walkable geometry from these.
    bool walkable() const { return walkable_; }
    void SetWalkable(bool walkable) { walkable_ = walkable; }
    // The rigid body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const { return body_; }

    // The collider's solid as triangles in world space (navigation baking);
    // false when the shape has no triangle form (spheres, movers).
    virtual bool AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                      std::vector<int>& indices) const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine side: the shape at the given world scale, or false when the
    // collider cannot be built (then it stays out of the world).
    virtual bool MakeShape(glm::vec3 lossyScale, ShapeDesc& shape) const = 0;
    ColliderId colliderId() const { return collider_; }
    uint64_t userId() const;

  protected:
    // A size changed: rebuild in the world.
    void Reshape();
    PhysicsService* service() const { return service_; }

  private:
    friend class PhysicsService;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    bool walkable_ = false;

    PhysicsService* service_ = nullptr;
    Rigidbody* body_ = nullptr;  // owning rigid body, or null for static
    BodyId staticBody_;          // own static body when body_ is null
    ColliderId collider_;
    glm::vec3 syncedPosition_{0.0f};  // world pose (static) or pose relative to body_
    glm::quat syncedRotation_{1, 0, 0, 0};
    glm::vec3 syncedScale_{1.0f};
    // The newest stamp of what places it (see PhysicsService::SyncToWorld)
    // at that exchange; UINT64_MAX until the first step after it joins.
    uint64_t syncedStamp_ = UINT64_MAX;
};

}  // namespace ss
