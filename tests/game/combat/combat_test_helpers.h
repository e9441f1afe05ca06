#pragma once
// Stand-ins for the damage receivers (enemies, cars, civilians), recording
// what reached them. Each is registered as a class derived (for reflection)
// from the receiver class the damage sources name, so the dispatch reaches
// it whether or not the real receiver exists yet.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/type_builder.h"

namespace ss::test {

template <int N>
class StandInReceiver : public Behaviour {
  public:
    static void Reflect(TypeBuilder<StandInReceiver>& t) {
        t.Op("ReduceEnemyHealth", &StandInReceiver::ReduceEnemyHealth)
            .Op("GetDamage", &StandInReceiver::GetDamage);
    }
    void ReduceEnemyHealth(float amount) { hits.push_back(amount); }
    void GetDamage() { ++notified; }
    std::vector<float> hits;
    int notified = 0;
};

using EnemyRobotStandIn = StandInReceiver<0>;  // EnemyFireGroundedRobot
using CarNewStandIn = StandInReceiver<1>;      // CarDamageNew
using CarStandIn = StandInReceiver<2>;         // CarDamage
using TankStandIn = StandInReceiver<3>;        // EnemyTank
using ZombieStandIn = StandInReceiver<4>;      // ZombieAI
using CivilianStandIn = StandInReceiver<5>;    // CiviliansAI

// Registers the game's types, then the stand-ins; true once they are.
bool StandInsRegistered();

}  // namespace ss::test
