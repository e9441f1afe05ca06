#pragma once
// Plain values shared by the physics world, its queries and the components
// built on it. Nothing here depends on Bullet.
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ss {

class TriangleMesh;

// A slot index plus a generation: an id whose body or collider was destroyed
// stays invalid even after its slot is reused.
template <typename Tag>
struct PhysicsId {
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t index = kNone;
    uint32_t generation = 0;

    bool IsNone() const { return index == kNone; }
    friend bool operator==(PhysicsId a, PhysicsId b) = default;
    friend bool operator<(PhysicsId a, PhysicsId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};
struct BodyTag;
struct ColliderTag;
using BodyId = PhysicsId<BodyTag>;
using ColliderId = PhysicsId<ColliderTag>;

// Static bodies never move by physics (level geometry, colliders without a
// rigid body); kinematic ones are moved by code and push dynamic ones.
enum class BodyType : uint8_t { Static, Dynamic, Kinematic };

// Axis locks, the usual rigid-body constraint bits.
enum BodyConstraint : uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    bool useGravity = true;
    uint8_t constraints = kFreezeNone;
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    uint64_t userId = 0;
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// Sizes are in world units (already multiplied by any object scale).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 halfExtents{0.5f};               // box
    float radius = 0.5f;                       // sphere, capsule
    float height = 2.0f;                       // capsule, end to end along local y
    std::shared_ptr<const TriangleMesh> mesh;  // mesh
    glm::vec3 meshScale{1.0f};

    static ShapeDesc Box(glm::vec3 halfExtents) {
        ShapeDesc s;
        s.kind = ShapeKind::Box;
        s.halfExtents = halfExtents;
        return s;
    }
    static ShapeDesc Sphere(float radius) {
        ShapeDesc s;
        s.kind = ShapeKind::Sphere;
        s.radius = radius;
        return s;
    }
    static ShapeDesc Capsule(float radius, float height) {
        ShapeDesc s;
        s.kind = ShapeKind::Capsule;
        s.radius = radius;
        s.height = height;
        return s;
    }
    static ShapeDesc Mesh(std::shared_ptr<const TriangleMesh> mesh,
                          glm::vec3 scale = glm::vec3(1)) {
        ShapeDesc s;
        s.kind = ShapeKind::Mesh;
        s.mesh = std::move(mesh);
        s.meshScale = scale;
        return s;
    }
};

struct ColliderDesc {
    ShapeDesc shape;
    glm::vec3 center{0.0f};  // offset from the body's origin, in the body's frame
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isTrigger = false;
    bool enabled = true;
    uint64_t userId = 0;
};

// Begin or end of touching between two solid colliders. `a` is the collider
// with the smaller id; the normal points from a towards b.
struct ContactEvent {
    enum class Kind : uint8_t { Begin, End };
    Kind kind = Kind::Begin;
    ColliderId a, b;
    uint64_t userA = 0, userB = 0;
    BodyId bodyA, bodyB;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// A pair in which at least one collider is a trigger started overlapping.
struct TriggerEvent {
    ColliderId a, b;
    uint64_t userA = 0, userB = 0;
    BodyId bodyA, bodyB;
};

struct RayHit {
    ColliderId collider;
    BodyId body;
    uint64_t userId = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float fraction = 1.0f;  // along from..to
};

struct OverlapHit {
    ColliderId collider;
    BodyId body;
    uint64_t userId = 0;
};

struct QueryOptions {
    bool includeTriggers = false;
    BodyId ignoreBody;
    // Only what never moves: level geometry, not bodies, movers or props.
    bool staticOnly = false;
};

}  // namespace ss
