#pragma once
// The car form's own script. The vehicle kit drives the car; this fires its
// twin guns when the drive canvas's FIRE button is used and replaces the car
// with its wreck when the player's health runs out.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class PlayerCarController : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<PlayerCarController>& t);

    void Update() override;

    // Every call fires one volley, whatever the argument.
    void FireBullet(bool val);
    void Firing();

    Ref<GameObject> player_Bullet;
    Ref<GameObject> bulletEffect;
    std::vector<Ref<Transform>> bullets_spawnPoints;
    Ref<GameObject> deadPlayer;
};

}  // namespace ss::game
