#pragma once
// A short-lived hurting effect (a burning burst): it ends after `time`
// seconds, or at once when anything enters it, and a player's body or head
// entering it pays for it. Pooled copies are parked instead of destroyed,
// and each wake counts its `time` again.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class DestroyParticle : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<DestroyParticle>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(ss::Collider& other) override;

    // Ends the effect; runs as the delayed call "Destroy_Particle".
    void Destroy_Particle();

    float time = 3.0f;

  private:
    bool ended_ = false;
};

}  // namespace ss::game
