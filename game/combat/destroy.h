#pragma once
// A kill volume: whatever touches it takes a heavy hit by its tag (soldiers,
// "Car" traffic cars and tanks 100, civilians run, the player 120), and a
// player's "foot" trigger entering it costs the player 120. It is never
// used up: every new contact applies its row again.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class Destroy : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<Destroy>& t);

    void OnCollisionEnter(const ss::Collision& collision) override;
    void OnTriggerEnter(ss::Collider& other) override;
};

}  // namespace ss::game
