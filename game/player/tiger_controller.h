#pragma once
// The tiger form's script: walks and turns the tiger on the joystick through
// its character mover, runs the three held gun streams (two bullet streams
// and a missile burst), starts the punches, paw strikes and the forward leap
// with the head's hit volume and their sounds, plays the four footfalls and
// locks the three attack buttons for 3 s after one of them is used.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"
#include "game/player/control_lock_ends.h"

namespace ss {
template <class T>
class TypeBuilder;
class Animator;
class AudioSource;
class Button;
class CharacterMover;
}  // namespace ss

namespace ss::game {

class TigerController : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<TigerController>& t);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Fire buttons: true starts a stream, false stops every routine.
    void FireBullet(bool val);
    void FireBullet1(bool val);
    void FireMissile(bool val);
    void LockControls(int num);

    // Buttons and animation events.
    void RightPunch();
    void LeftPunch();
    void RightPaw();
    void LeftPaw();
    void Attack();
    void AttackForward();
    void FR();
    void FL();
    void BR();
    void BL();
    void Neck();
    // Delayed calls.
    void StopEffect();
    void StopMoving();

    ss::Routine Firing();
    ss::Routine Firing1();
    ss::Routine FireMissile1();
    ss::Routine Wait(int num);

    Ref<GameObject> headCombatDamage;
    Ref<ss::CharacterMover> controller;
    Ref<ss::Animator> anim;
    float speed = 100.0f;
    float gravity = 10.0f;
    glm::vec3 moveDirection{0.0f};
    Ref<GameObject> player_Bullet;
    Ref<GameObject> player_Bullet1;
    Ref<GameObject> bulletEffect;
    std::vector<Ref<Transform>> bullets_spawnPoints;
    Ref<ss::AudioSource> myAudio;
    std::string jumpAud;
    std::vector<std::string> footAudio;
    bool isPunching = false;
    bool isJumping = false;
    std::string neckClip;
    Ref<ss::Button> left;
    Ref<ss::Button> right;
    Ref<ss::Button> jumpSprite;
    Ref<GameObject> Missile;

  private:
    void Footfall(size_t index);
    void Pair(const Ref<GameObject>& projectile);
    bool LeftUnlocked() const;
    void StopStreams();
    // The right-hand column of the attack lock for button `num`.
    void Unlock(int num);
    static void EndLock(ss::Behaviour& owner, ss::Component* subject, int num);
    // Attack locks whose Wait has not ended them yet.
    PendingLocks locks_;
};

}  // namespace ss::game
