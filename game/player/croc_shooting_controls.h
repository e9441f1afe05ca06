#pragma once
// The croc form's script: fires paired bullets and paired missiles while the
// virtual fire buttons are held (at fixed minimum intervals, each volley
// shaking the camera a little), walks and turns the croc on the virtual axes
// through its character mover, and starts the sweep (with its 10 s button
// refill), the flame and the charge, switching their effects on and off.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
class CharacterMover;
}  // namespace ss

namespace ss::game {

class CrocShootingControls : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<CrocShootingControls>& t);

    void Start() override;
    void Update() override;

    // Attack buttons.
    void Sweep();
    void Flame();
    void Charge();
    // The charge clip's event.
    void ChargeDamage();
    // Delayed calls.
    void SweepDamage();
    void FlameDamage();
    void DisableEffects();
    // One frame of the sweep button's refill.
    void FillTimer();

    Ref<ss::CharacterMover> controller;
    Ref<ss::Animator> anim;
    float speed = 100.0f;
    float gravity = 10.0f;
    float missileRate = 0.5f;
    float nextFireTime = 0.0f;
    float nextFireTimeSound = 0.0f;
    float fireRateSound = 0.2f;
    Ref<GameObject> flame;
    Ref<GameObject> sweep;
    Ref<GameObject> charge;
    Ref<GameObject> player_Bullet;
    Ref<GameObject> missileEffect;
    Ref<GameObject> missile;
    Ref<GameObject> bulletEffect;
    std::vector<Ref<GameObject>> bullet_shells;
    std::vector<Ref<Transform>> bullets_spawnPoints;
    glm::vec3 moveDirection{0.0f};
    bool sweeptimer = false;
    Ref<GameObject> sweepButton;

  private:
    void Shake(float power, float duration);
    void SetShells(bool on);
    void SetOwnBox(bool on);
};

}  // namespace ss::game
