#pragma once
// What makes the robot's fire button an automatic gun: while the virtual
// button is held (the on-screen FIRE button, a key, a pad trigger) it calls
// the robot's FireBullet once at the press and then every fireInterval
// seconds of game time. It sits on the robot, so it stops with the form.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class PlayerShootingControls;

class HoldToFire : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<HoldToFire>& t);

    void OnDisable() override;
    void Update() override;

    ss::Ref<PlayerShootingControls> shooter;
    std::string buttonName = "FireBullets";
    float fireInterval = 0.2f;

  private:
    bool held_ = false;
    // Seconds until the next volley while held.
    float wait_ = 0.0f;
};

}  // namespace ss::game
