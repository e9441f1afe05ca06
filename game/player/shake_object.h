#pragma once
// Jolts its object (the main camera) by random offsets in the world x-y
// plane for a short time. The offsets add up and are never undone: the
// camera's follow behaviour is what brings it back onto the player.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class ShakeObject : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<ShakeObject>& t);

    void Update() override;
    // A call during a shake replaces it.
    void ShakeCamera(float shakePower, float shakeDuration);

    // The shake runs while this is 0 or more, so one landing exactly on 0
    // still runs a frame.
    float shakeTimer = 0.0f;
    float shakeAmount = 0.0f;
};

}  // namespace ss::game
