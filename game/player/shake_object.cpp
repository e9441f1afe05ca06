/*
 * Adds a random x-y offset, no longer than the requested power, to the object's position each
 * frame until the countdown set by ShakeCamera runs below 0.
 */
#include "game/player/shake_object.h"

#include "engine/core/random.h"
#include "engine/core/type_builder.h"
#include "engine/time/time.h"

namespace ss::game {

void ShakeObject::Reflect(ss::TypeBuilder<ShakeObject>& t) {
    t.Field("shakeTimer", &ShakeObject::shakeTimer)
        .Field("shakeAmount", &ShakeObject::shakeAmount)
        .Op("ShakeCamera", &ShakeObject::ShakeCamera);
}

void ShakeObject::ShakeCamera(float shakePower, float shakeDuration) {
    shakeTimer = shakeDuration;
    shakeAmount = shakePower;
}

void ShakeObject::Update() {
    // With both fields at their default 0, the first frame passes this test but adds a zero
    // offset.
    if (shakeTimer < 0.0f) return;
    const glm::vec2 offset = random().InsideUnitCircle() * shakeAmount;
    transform().SetPosition(transform().position() + glm::vec3(offset.x, offset.y, 0.0f));
    // Frame time follows the time scale: a paused shake keeps its time left.
    shakeTimer -= time().deltaTime;
}

}  // namespace ss::game
