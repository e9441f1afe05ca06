#pragma once
// The flight of a projectile whose strike script carries no motion of its
// own (the soldiers' bullet): launched along its forward axis by `Speed` at
// the first step after each wake, back in the pool after `Lifetime`. The
// strike script asks it for the first-strike rule and the end.
#include "engine/core/behaviour.h"
#include "game/combat/flight_core.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class ProjectileFlight : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<ProjectileFlight>& t);

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;

    // True for the first strike since the copy woke; false after it.
    bool TakeStrike() { return flight_.TakeStrike(); }
    void End() { FlightCore::End(*this); }
    // Where this flight left its muzzle.
    glm::vec3 launchedFrom() const { return flight_.launchedFrom(); }

    float Lifetime = 3.0f;
    float Speed = 40.0f;

  private:
    FlightCore flight_;
};

}  // namespace ss::game
