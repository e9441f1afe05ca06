#pragma once
// An upright capsule that scripts walk with Move: it slides along walls,
// stops against them, climbs steps up to stepOffset and knows whether it is
// on the ground. It is a collider of its own (triggers see it, bodies bump
// into it) and needs no rigid body. Its object follows it; moving the
// object from code moves it there directly (no sweep).
#include <memory>

#include "engine/physics/character_motor.h"
#include "engine/physics/collider.h"

namespace ss {

class CharacterMover : public Collider {
  public:
    CharacterMover() = default;
    // A copy keeps the settings; it is placed when it becomes active.
    CharacterMover(const CharacterMover& other);
    ~CharacterMover() override;
    static void Reflect(TypeBuilder<CharacterMover>& t);

    // Moves by `motion` (world units, gravity included by the caller);
    // returns MoverCollision bits. Does nothing while inactive.
    uint8_t Move(glm::vec3 motion);
    // Horizontal speed for this frame's time, falling under gravity.
    uint8_t SimpleMove(glm::vec3 speed);
    bool isGrounded() const { return motor_ && motor_->isGrounded(); }
    uint8_t collisionFlags() const { return motor_ ? motor_->collisionFlags() : 0; }

    float radius() const { return settings_.radius; }
    void SetRadius(float r) { settings_.radius = r; }
    float height() const { return settings_.height; }
    void SetHeight(float h) { settings_.height = h; }
    float slopeLimit() const { return settings_.slopeLimit; }
    void SetSlopeLimit(float degrees) { settings_.slopeLimit = degrees; }
    float stepOffset() const { return settings_.stepOffset; }
    void SetStepOffset(float offset) { settings_.stepOffset = offset; }
    float skinWidth() const { return settings_.skinWidth; }
    void SetSkinWidth(float skin) { settings_.skinWidth = skin; }
    float wallSlideGain() const { return settings_.wallSlideGain; }
    void SetWallSlideGain(float gain) { settings_.wallSlideGain = gain; }

    void OnEnable() override;
    void OnDisable() override;
    bool MakeShape(glm::vec3 lossyScale, ShapeDesc& shape) const override;

    // Engine side: the world moved the capsule (pushed it out of something),
    // or code moved the object.
    void SyncFromMotor();
    void SyncToMotor();
    CharacterMotor* motor() { return motor_.get(); }

  private:
    friend class PhysicsService;
    MoverSettings Settings() const;

    MoverSettings settings_;
    std::unique_ptr<CharacterMotor> motor_;
    glm::vec3 syncedPosition_{0.0f};
};

}  // namespace ss
