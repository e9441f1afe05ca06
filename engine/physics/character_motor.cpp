#include "engine/physics/character_motor.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision_filter.h"
#include "engine/physics/physics_world.h"

namespace ss {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

// Closest blocking hit of a sweep. Surfaces the capsule is already leaving
// (normal along the motion) do not block, so a capsule that starts touching
// or slightly inside something can always move away from it.
struct BlockingSweep final : btCollisionWorld::ConvexResultCallback {
    uint32_t self = UINT32_MAX;
    btVector3 direction{0, 0, 0};
    btVector3 normal{0, 0, 0};

    // Replaces Bullet's group and mask test. The capsule's own body must be skipped, or each sweep
    // would hit it at the start; triggers and objects without a ProxyInfo do not block either.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ProxyInfo* info = InfoOf(object);
        return info && info->live && !info->trigger && info->body != self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        // A surface parallel to the motion is ignored as well, which lets the capsule slide along
        // a wall it touches. Returning the unchanged fraction keeps farther hits in the running.
        if (n.dot(direction) >= -kTiny) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
        }
        return m_closestHitFraction;
    }
};

}  // namespace

// Result of one sweep: fraction is the share of the path that is free, 1 when nothing blocks, and
// normal is in world space and only meaningful when hit is true.
struct CharacterMotor::Hit {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
};

CharacterMotor::CharacterMotor(PhysicsWorld& world, const MoverSettings& settings,
                               glm::vec3 position, uint64_t userId)
    : world_(world), settings_(settings) {
    if (!(settings_.radius > 0.0f) || !(settings_.height >= 2.0f * settings_.radius)) {
        log::Error("physics: character mover capsule radius " + std::to_string(settings.radius) +
                   ", height " + std::to_string(settings.height) + " is unusable; made valid");
        settings_.radius = std::max(settings_.radius, 0.01f);
        settings_.height = std::max(settings_.height, 2.0f * settings_.radius);
    }
    settings_.skinWidth = std::max(settings_.skinWidth, 0.001f);
    if (!(settings_.wallSlideGain >= 1.0f && settings_.wallSlideGain <= 100.0f)) {
        log::Error("physics: character mover wallSlideGain " +
                   std::to_string(settings.wallSlideGain) + " is not from 1 to 100; 1 used");
        settings_.wallSlideGain = 1.0f;
    }
    cosSlope_ = std::cos(glm::radians(std::clamp(settings_.slopeLimit, 0.0f, 89.0f)));

    BodyDesc desc;
    desc.type = BodyType::Kinematic;
    desc.position = position + settings_.center;
    desc.userId = userId;
    body_ = world_.CreateBody(desc);
    ColliderDesc capsule;
    capsule.shape = ShapeDesc::Capsule(settings_.radius, settings_.height);
    capsule.userId = userId;
    collider_ = world_.AddCollider(body_, capsule);
    world_.SetMover(body_, true);
    world_.Flush();
    shape_ = static_cast<const btConvexShape*>(world_.rigidBody(body_)->getCollisionShape());
}

CharacterMotor::~CharacterMotor() {
    world_.DestroyBody(body_);
}

glm::vec3 CharacterMotor::position() const {
    return world_.GetPosition(body_) - settings_.center;
}

void CharacterMotor::SetPosition(glm::vec3 position) {
    world_.SetPose(body_, position + settings_.center, glm::quat(1, 0, 0, 0));
}

void CharacterMotor::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world_.SetEnabled(collider_, enabled);
    // Once switched back on, the motor counts as airborne until a move finds ground, so its first
    // Move does not climb.
    if (!enabled) grounded_ = false;
}

CharacterMotor::Hit CharacterMotor::Sweep(glm::vec3 from, glm::vec3 to) const {
    Hit result;
    const btVector3 a = bt::ToBt(from), b = bt::ToBt(to);
    BlockingSweep sweep;
    sweep.self = body_.index;
    sweep.direction = b - a;
    // Too short to have a usable direction; normalizing a zero vector would divide by zero. It is
    // reported as a free path.
    if (sweep.direction.length2() < kTiny * kTiny) return result;
    sweep.direction.normalize();
    const btQuaternion upright = btQuaternion::getIdentity();
    world_.bulletWorld().convexSweepTest(shape_, btTransform(upright, a), btTransform(upright, b),
                                         sweep);
    if (!sweep.hasHit()) return result;
    result.hit = true;
    result.fraction = sweep.m_closestHitFraction;
    result.normal = glm::normalize(bt::ToGlm(sweep.normal));
    return result;
}

glm::vec3 CharacterMotor::Climb(glm::vec3 pos, float up, float& climbed) const {
    const Hit hit = Sweep(pos, pos + glm::vec3(0, up, 0));
    // Stops a skin width below a ceiling. With a step of 0.3, a hit at fraction 0.5 and skin 0.02,
    // climbed is 0.13, and Move later lowers by that amount rather than by 0.3.
    climbed = hit.hit ? std::max(0.0f, up * hit.fraction - settings_.skinWidth) : up;
    return pos + glm::vec3(0, climbed, 0);
}

glm::vec3 CharacterMotor::SlideHorizontal(glm::vec3 pos, glm::vec3 move) {
    glm::vec3 remaining = move;
    glm::vec3 firstWall(0.0f);
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < kTiny) break;
        const glm::vec3 direction = remaining / length;
        const Hit hit = Sweep(pos, pos + remaining);
        if (!hit.hit) return pos + remaining;
        const float advance = std::max(0.0f, length * hit.fraction - settings_.skinWidth);
        pos += direction * advance;
        remaining = direction * (length - advance);
        glm::vec3 n = hit.normal;
        const bool wall = n.y < cosSlope_;
        if (wall) {
            // Too steep to walk: a wall, whatever its tilt, so sliding along
            // it never lifts the capsule.
            flags_ |= kCollidedSides;
            n.y = 0.0f;
            const float flat = glm::length(n);
            if (flat < kTiny) break;
            n /= flat;
        }
        const float blocked = glm::length(remaining);
        remaining -= n * glm::dot(remaining, n);
        if (!wall) continue;
        // In an inside corner the slide along the second wall leads back
        // into the first: the capsule stands in the corner.
        if (glm::dot(firstWall, firstWall) > 0.0f && glm::dot(remaining, firstWall) < -kTiny) break;
        if (glm::dot(firstWall, firstWall) == 0.0f) firstWall = n;
        const float along = glm::length(remaining);
        if (settings_.wallSlideGain > 1.0f && along > kTiny) {
            remaining *= std::min(blocked, along * settings_.wallSlideGain) / along;
        }
    }
    return pos;
}

glm::vec3 CharacterMotor::SlideVertical(glm::vec3 pos, float dy) {
    glm::vec3 remaining(0.0f, dy, 0.0f);
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < kTiny) break;
        const glm::vec3 direction = remaining / length;
        const Hit hit = Sweep(pos, pos + remaining);
        if (!hit.hit) return pos + remaining;
        const float advance = std::max(0.0f, length * hit.fraction - settings_.skinWidth);
        pos += direction * advance;
        remaining = direction * (length - advance);
        // Walkable ground ends the fall at once; projecting onto it instead would make a standing
        // capsule creep downhill.
        if (remaining.y < 0.0f && hit.normal.y >= cosSlope_) {
            flags_ |= kCollidedBelow;
            grounded_ = true;
            break;
        }
        if (remaining.y > 0.0f && hit.normal.y < 0.0f) {
            flags_ |= kCollidedAbove;
            break;
        }
        // A steep slope while falling: slide down along it.
        if (hit.normal.y < cosSlope_) flags_ |= kCollidedSides;
        // After this the remainder can have x and z parts: falling (0, -1, 0) onto a 60 degree
        // slope with normal (0.866, 0.5, 0) leaves (0.433, -0.75, 0).
        remaining -= hit.normal * glm::dot(remaining, hit.normal);
    }
    return pos;
}

uint8_t CharacterMotor::Move(glm::vec3 delta) {
    // Read before the reset below, since climbing depends on how the previous move ended.
    const bool wasGrounded = grounded_;
    flags_ = kCollidedNone;
    grounded_ = false;
    if (!enabled_) return flags_;
    world_.Flush();
    glm::vec3 pos = world_.GetPosition(body_);
    const glm::vec3 horizontal(delta.x, 0.0f, delta.z);

    float climbed = 0.0f;
    if (wasGrounded && settings_.stepOffset > 0.0f && glm::length(horizontal) > kTiny) {
        pos = Climb(pos, settings_.stepOffset, climbed);
    }
    pos = SlideHorizontal(pos, horizontal);
    // Undoes the lift in the same sweep as the caller's own vertical motion: delta.y of -0.01
    // after climbing 0.3 sweeps down 0.31, landing on the step if there is one.
    pos = SlideVertical(pos, delta.y - climbed);
    if (!grounded_) {
        // Resting on the ground within the skin still counts as grounded.
        const Hit probe = Sweep(pos, pos - glm::vec3(0, 2.0f * settings_.skinWidth, 0));
        if (probe.hit && probe.normal.y >= cosSlope_) {
            grounded_ = true;
            flags_ |= kCollidedBelow;
        }
    }
    world_.MoveKinematic(body_, pos, glm::quat(1, 0, 0, 0));
    return flags_;
}

uint8_t CharacterMotor::SimpleMove(glm::vec3 velocity, float dt) {
    // On the ground the speed restarts at 0, yet the max below still applies one frame's gravity,
    // which keeps pressing the capsule down. At 9.81 and dt 0.02 that is 0.196 units per second,
    // about 0.004 per call; in the air the speed grows by 0.196 each call.
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + settings_.gravity * dt;
    const glm::vec3 delta(velocity.x * dt, -std::max(fallSpeed_, settings_.gravity * dt) * dt,
                          velocity.z * dt);
    return Move(delta);
}

}  // namespace ss
