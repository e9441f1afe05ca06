#pragma once
// What a moving player car does to what it runs into: a hit above `minSpeed`
// (the closing speed of the two, m/s) deals `damagePerSpeed` per m/s to the
// struck enemy, tank, traffic car or pedestrian through its usual receiver,
// as a bullet's strike would. Slow pushes and scrapes along a wall do
// nothing. A struck object takes one hit per touch (a new contact begins
// the next).
//
// A pedestrian is never a wall for the car: whatever the speed, one the car
// touches steps aside, out beside the car's flank, and runs off (its hit
// reaction), so a car on the gas is not held behind a walker or stopped by
// one standing in the road.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class RamDamage : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<RamDamage>& t);

    void FixedUpdate() override;
    void OnCollisionEnter(const ss::Collision& collision) override;

    float minSpeed = 6.0f;
    float damagePerSpeed = 2.0f;
    // The damage of the last hit (0 before any), for the interface and tests.
    float lastDamage = 0.0f;

    // The hit on `struck` at that closing speed; returns whether it took it.
    bool Ram(ss::GameObject& struck, float speed);
    // Moves the pedestrian `civilian` out beside the car (the nearer flank,
    // else the other where that is off its walkable ground); false when
    // neither side has room.
    bool StepAside(ss::GameObject& civilian);

  private:
    // The car's velocity before this physics step: a hit that stops it dead
    // (a parked tank, a wall of a truck) reports the speeds after the
    // solver, when the closing speed is already gone.
    glm::vec3 preStepVelocity_{0.0f};
};

}  // namespace ss::game
