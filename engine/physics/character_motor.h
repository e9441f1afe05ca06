#pragma once
// An upright capsule moved by code through convex sweeps: it slides along
// walls, stops against them, climbs small steps and walkable slopes, and
// knows whether its last move ended on the ground. It never tunnels: every
// move is swept from where it is to where it goes. Gravity is the caller's
// (Move takes the whole displacement), or SimpleMove's.
//
// In the world it is a kinematic body marked as a mover, so dynamic bodies
// bump into it, triggers see it enter, and after each step the world pushes
// it out of anything static or kinematic that moved into it.
#include <cstdint>

#include "engine/physics/physics_types.h"

class btConvexShape;

namespace ss {

class PhysicsWorld;

struct MoverSettings {
    float radius = 0.5f;
    float height = 2.0f;       // end to end
    glm::vec3 center{0.0f};    // capsule centre relative to the mover's position
    float skinWidth = 0.02f;   // gap kept to surfaces
    float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
    float stepOffset = 0.3f;   // highest step climbed without a jump
    float gravity = 9.81f;     // SimpleMove only
    // How much of its pace a move that meets a wall keeps along it. 1 keeps
    // the share the wall leaves (the move's length times the sine of its
    // angle to the wall's normal); k keeps k times that share, never more
    // than the move itself, so a walker meeting a wall a little off square
    // slides along it at a walk instead of creeping. Head-on stays put.
    float wallSlideGain = 1.0f;
};

enum MoverCollision : uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1 << 0,
    kCollidedAbove = 1 << 1,
    kCollidedBelow = 1 << 2,
};

class CharacterMotor {
  public:
    // The capsule must fit `settings` (radius > 0); a bad one is made valid
    // (radius 0.01 at least, height at least the diameter) with an error line.
    CharacterMotor(PhysicsWorld& world, const MoverSettings& settings, glm::vec3 position,
                   uint64_t userId = 0);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    // Moves by `delta` as far as the world lets it; returns MoverCollision bits.
    uint8_t Move(glm::vec3 delta);
    // Horizontal velocity (y ignored) for dt, plus falling under gravity.
    uint8_t SimpleMove(glm::vec3 velocity, float dt);

    bool isGrounded() const { return grounded_; }
    uint8_t collisionFlags() const { return flags_; }
    glm::vec3 position() const;
    void SetPosition(glm::vec3 position);  // a teleport, no sweep
    // Switched off, it leaves the world (no sweeps hit it, no events).
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    const MoverSettings& settings() const { return settings_; }
    BodyId body() const { return body_; }
    ColliderId collider() const { return collider_; }

  private:
    struct Hit;
    Hit Sweep(glm::vec3 from, glm::vec3 to) const;
    glm::vec3 SlideHorizontal(glm::vec3 pos, glm::vec3 move);
    glm::vec3 SlideVertical(glm::vec3 pos, float dy);
    glm::vec3 Climb(glm::vec3 pos, float up, float& climbed) const;

    PhysicsWorld& world_;
    MoverSettings settings_;
    BodyId body_;
    ColliderId collider_;
    const btConvexShape* shape_ = nullptr;
    float cosSlope_ = 0.707f;
    float fallSpeed_ = 0.0f;
    bool grounded_ = false;
    uint8_t flags_ = 0;
    bool enabled_ = true;
};

}  // namespace ss
