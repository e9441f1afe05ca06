#pragma once
// What every projectile of the game shares, whoever fires it and whatever it
// strikes: copies come from the scene's SpawnPool and wake again on reuse,
// so a launch is armed on every activation and made at the first step after
// it (once the copy stands at its muzzle with its body in the world); the
// copy goes back to the pool after its lifetime; and only its first strike
// counts, since a projectile is gone for the game the moment it strikes,
// even if a second contact arrives in the same physics step.
#include <glm/vec3.hpp>

namespace ss {
class Behaviour;
}

namespace ss::game {

class FlightCore {
  public:
    // From the projectile's OnEnable.
    void Arm() {
        launchPending_ = true;
        spent_ = false;
    }
    // From FixedUpdate and Update: launches once per activation, whichever
    // of the two comes first. `lifetime` in seconds; `speed` is the impulse.
    void Step(Behaviour& projectile, float lifetime, float speed);
    // True for the first strike since the projectile woke, false after it.
    bool TakeStrike() {
        if (spent_) return false;
        spent_ = true;
        return true;
    }
    bool spent() const { return spent_; }
    // Where this flight began (the muzzle it left): where a hit on the
    // player comes from.
    glm::vec3 launchedFrom() const { return launchedFrom_; }
    // The projectile ends now: back to its pool at this frame's end.
    static void End(Behaviour& projectile);

  private:
    bool launchPending_ = false;
    bool spent_ = false;
    glm::vec3 launchedFrom_{0.0f};
};

}  // namespace ss::game
