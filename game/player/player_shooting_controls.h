#pragma once
// The robot form's script: its twin-gun volleys, the refill of the stomp
// and crouch buttons, the footstep source and sounds, and the wreck that
// replaces the robot when the player's health runs out. The special moves
// that use the remaining fields come with the robot's special moves.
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
class Collider;
class AudioSource;
class Image;
}  // namespace ss

namespace ss::game {

class PlayerShootingControls : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<PlayerShootingControls>& t);

    void Update() override;
    void OnDisable() override;

    // Interface: every call fires one volley, whatever the argument.
    void FireBullet(bool val);
    void FireBulletStop(bool val);
    void StopBazForEffect();

    // Animation events.
    void RightFoot();
    void LeftFoot();
    void SetLayerWeight();
    void ActivateCharacterEffect();
    void ActivateCharacterEffect2();

    void Firing();
    void FillTimer();
    void FillTimer1();
    void MuteAudio();
    void UnMute();
    void T_IMG_Red();
    void T_IMG_White();

    // Special moves (player_ability_moves.cpp). Move buttons:
    void StompAnim();
    void KickAnim();
    void WhackAnim();
    void Crouching();
    // Animation events of the move clips.
    void PlayNewStompAudio();
    void StompDamage();
    void KickCollider();
    void KickEffect();
    void WhackEffect();
    void CrouchingEffect();
    // Delayed calls.
    void StopStomp();
    void StopKick();
    void StopWhack();
    // Locks the other move buttons for 3.5 s, then unlocks those the player has.
    ss::Routine EnableRayCastTarget(ss::Ref<ss::Image> img);

    ss::Ref<ss::GameObject> deadPlayer;
    ss::Ref<ss::Animator> anim;
    ss::Ref<ss::GameObject> stomp_effect;
    ss::Ref<ss::GameObject> stompButton;
    ss::Ref<ss::GameObject> crouchButton;
    ss::Ref<ss::GameObject> whackEffect;
    ss::Ref<ss::GameObject> kickEffect;
    ss::Ref<ss::GameObject> kickEffect2;
    ss::Ref<ss::GameObject> player_Bullet;
    ss::Ref<ss::GameObject> bulletEffect;
    ss::Ref<ss::GameObject> crouchingEffect;
    ss::Ref<ss::GameObject> whackCollider;
    ss::Ref<ss::GameObject> kickCollider;
    std::vector<ss::Ref<ss::Transform>> bullets_spawnPoints;
    ss::Ref<ss::AudioSource> myAudio;
    std::vector<std::string> footAudio;
    ss::Ref<ss::Image> whackIMG;
    ss::Ref<ss::Image> kickIMG;
    ss::Ref<ss::Image> stompIMG;
    ss::Ref<ss::Image> crouchinhIMG;
    ss::Ref<ss::Image> transformationIMG;
    ss::Ref<ss::Image> carIMG;
    ss::Ref<ss::AudioSource> stompNewAudio;
    ss::Ref<ss::AudioSource> crouchingClip;
    bool stomp = false;
    bool crouch = false;

  private:
    // One frame of a button's refill; returns whether it has refilled.
    bool Refill(ss::GameObject* button);
    void SpawnAtMuzzle(const ss::GameObject& original, const ss::Transform& muzzle, bool flash);
    void LockStep(ss::Image* img, bool lock);
    static void EndLock(ss::Behaviour& owner, ss::Component* subject, int which);
    bool MoveAllowed() const;
    void StartMove(const ss::Ref<ss::Image>& img);
    void UseAbility(ss::GameObject* button);
    void SetMoveLayer(float weight);
    // Where the ground effects appear: the x and z of the robot's child 3.
    glm::vec3 GroundPoint(float height) const;
    enum class Impact { Stomp, Crouch };
    void AreaDamage(Impact impact);

    // Colliders of an area attack, reused so an attack allocates nothing.
    std::vector<ss::Collider*> overlap_;
    std::vector<ss::Ref<ss::Collider>> struck_;
    // Move locks whose routine has not ended them yet.
    PendingLocks locks_;
};

}  // namespace ss::game
