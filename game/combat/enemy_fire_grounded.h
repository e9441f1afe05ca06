#pragma once
// The ground soldier. Every frame it looks for the player's current form;
// while the form is within range (the SQUARED distance below `maxRange`) it
// turns to face it and fires a volley, one bullet per muzzle, every
// `fireRate` seconds. It walks only by the speed its animation controller
// supplies ("WalkSpeed"), straight ahead. The lethal hit reports the kill
// with the soldier's spawn index, takes its minimap mark off, lets the
// figure fall apart (when its first child is the "SparkEffect") and ends
// the object 2 seconds later.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
class AudioSource;
class Rigidbody;
class Slider;
}  // namespace ss

namespace ss::game {

class EnemyFireGrounded : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<EnemyFireGrounded>& t);

    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;

    void ReduceEnemyHealth(float damage);
    void StartAnimation();
    void StopAnimation();
    // Clears the shooting pose once; runs as the delayed call "StopMovement".
    void StopMovement();
    // Every part of the figure falls under physics.
    void Explode();

    ss::Ref<ss::GameObject> bullet;
    ss::Ref<ss::Transform> target;
    std::vector<ss::Ref<ss::Transform>> bulletSpawnLocation;
    float fireRate = 1.0f;
    float fireRateSound = 1.0f;
    // Compared with the SQUARED distance to the player.
    float maxRange = 0.0f;
    float enemyHealth = 0.0f;
    ss::Ref<ss::GameObject> mainCanvas;
    ss::Ref<ss::Slider> healthSlider;
    bool lockToY = true;
    int destroyPoints = 0;
    // Height above the target's origin that the muzzles aim at. A form's
    // origin is at its feet, so aiming at the origin itself would put every
    // shot into the ground in front of it.
    float aimHeight = 0.0f;

    bool dead() const { return dead_; }
    bool isInRange() const { return isInRange_; }
    glm::vec3 playerPos() const { return playerPos_; }
    // Metres to the target as measured this frame.
    float distanceToTarget() const;
    double nextFireTime() const { return nextFireTime_; }

  private:
    ss::Ref<ss::Animator> anime_;
    glm::vec3 playerPos_{0.0f};
    ss::Ref<ss::AudioSource> audioSource_;
    bool dead_ = false;
    bool isInRange_ = false;
    bool triggerAnime_ = true;
    double nextFireTime_ = 0.0;
    double nextFireTimeSound_ = 0.0;
    ss::Ref<ss::Rigidbody> rb_;
};

}  // namespace ss::game
