#include "engine/physics/character_mover.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/physics/physics_service.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace ss {

namespace {
std::string CheckContent(const CharacterMover& m) {
    if (!(m.wallSlideGain() >= 1.0f && m.wallSlideGain() <= 100.0f)) {
        return "wallSlideGain must be from 1 to 100";
    }
    return "";
}
}  // namespace

void CharacterMover::Reflect(TypeBuilder<CharacterMover>& t) {
    t.Property("radius", &CharacterMover::radius, &CharacterMover::SetRadius)
        .Property("height", &CharacterMover::height, &CharacterMover::SetHeight)
        .Property("slopeLimit", &CharacterMover::slopeLimit, &CharacterMover::SetSlopeLimit)
        .Property("stepOffset", &CharacterMover::stepOffset, &CharacterMover::SetStepOffset)
        .Property("skinWidth", &CharacterMover::skinWidth, &CharacterMover::SetSkinWidth)
        .Property("wallSlideGain", &CharacterMover::wallSlideGain,
                  &CharacterMover::SetWallSlideGain)
        .Property("isGrounded", &CharacterMover::isGrounded)
        .Op("Move", &CharacterMover::Move)
        .Op("SimpleMove", &CharacterMover::SimpleMove)
        .ContentCheck(&CheckContent);
}

// motor_ and syncedPosition_ keep their defaults, so the copy never shares the original's capsule.
CharacterMover::CharacterMover(const CharacterMover& o) : Collider(o), settings_(o.settings_) {}

CharacterMover::~CharacterMover() {
    if (service()) service()->RemoveMover(*this);
}

// The centre lives in the Collider base, so it is merged in here; settings_.center itself is not
// kept up to date.
MoverSettings CharacterMover::Settings() const {
    MoverSettings s = settings_;
    s.center = center();
    return s;
}

// Scale is ignored: radius 0.5 stays 0.5 world units on an object scaled by 2.
bool CharacterMover::MakeShape(glm::vec3, ShapeDesc& shape) const {
    shape = ShapeDesc::Capsule(settings_.radius, settings_.height);
    return true;
}

void CharacterMover::OnEnable() {
    PhysicsService::Of(scene()).AddMover(*this);
}

void CharacterMover::OnDisable() {
    if (service()) service()->RemoveMover(*this);
}

void CharacterMover::SyncToMotor() {
    if (!motor_) return;
    const glm::vec3 p = transform().position();
    // Smaller differences are taken as rounding; a shift of 0.001 teleports the motor, one of
    // 0.00005 does not.
    if (glm::distance(p, syncedPosition_) > 1e-4f) {
        motor_->SetPosition(p);
        syncedPosition_ = p;
    }
}

void CharacterMover::SyncFromMotor() {
    if (!motor_) return;
    const glm::vec3 p = motor_->position();
    if (glm::distance(p, syncedPosition_) > 1e-6f) {
        transform().SetPosition(p);
        // Read back rather than set to p, because the transform may return a slightly rounded
        // value that SyncToMotor would otherwise compare against.
        syncedPosition_ = transform().position();
    }
}

uint8_t CharacterMover::Move(glm::vec3 motion) {
    if (!motor_) return kCollidedNone;
    // Must come first, or the motor would start from its old place and SyncFromMotor would
    // overwrite a position set by code.
    SyncToMotor();
    const uint8_t flags = motor_->Move(motion);
    SyncFromMotor();
    return flags;
}

uint8_t CharacterMover::SimpleMove(glm::vec3 speed) {
    if (!motor_) return kCollidedNone;
    SyncToMotor();
    const uint8_t flags = motor_->SimpleMove(speed, engine().time().deltaTime);
    SyncFromMotor();
    return flags;
}

}  // namespace ss
