// The robot's four special moves: their buttons, the animation events that
// switch effects and hit volumes on, the delayed calls that switch them off,
// the two area attacks and the button lock while a move plays.
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/spawn_pool.h"
#include "game/player/control_lock_ends.h"
#include "game/player/player_shooting_controls.h"
#include "game/player/shake_object.h"

namespace ss::game {

namespace {

// Stomp and crouch share this radius, centred on the robot, and this damage for the receivers that
// take a number.
constexpr float kAreaRadius = 20.0f;
constexpr float kAreaDamage = 1000.0f;
// Counted from the start of a move. For stomp and crouch the buttons return at 3.5 s, half a
// second before UnMute runs at 4 s.
constexpr float kLockSeconds = 3.5f;
// Both heights are world y values, not offsets from the robot.
constexpr float kStompEffectHeight = 2.42f;
constexpr float kCrouchEffectHeight = 1.7f;

void SetActive(const ss::Ref<ss::GameObject>& g, bool on) {
    if (ss::GameObject* o = g.get()) o->SetActive(on);
}

// Another move's button: only the button, not its image's look or touch.
void SetImageButton(const ss::Ref<ss::Image>& img, bool on) {
    if (ss::Image* i = img.get())
        if (ss::Button* b = i->gameObject().GetComponent<ss::Button>()) b->interactable = on;
}

}  // namespace

// Layer 1 is raised to 1 while a move plays, and each Stop method drops it to 0 again.
void PlayerShootingControls::SetMoveLayer(float weight) {
    if (ss::Animator* a = anim.get()) a->SetLayerWeight(1, weight);
}

// The power buttons stay on screen in every form: a move asked for while
// the robot is put away (beast or car) is no move at all.
bool PlayerShootingControls::MoveAllowed() const {
    return isActiveAndEnabled();
}

// Each move must arrange its own UnMute. Stomp and crouch schedule it at the press, while kick and
// whack get it from StopKick and StopWhack, which KickEffect and WhackEffect schedule.
void PlayerShootingControls::StartMove(const ss::Ref<ss::Image>& img) {
    StartCoroutine(EnableRayCastTarget(img));
    MuteAudio();
}

// The stomp and crouch buttons wait for their refill (the per-frame step).
void PlayerShootingControls::UseAbility(ss::GameObject* button) {
    if (!button) return;
    if (ss::Button* b = button->GetComponent<ss::Button>()) b->interactable = false;
    // This is the child whose fill Refill advances. The caller must also raise stomp or crouch, or
    // Update will not refill it.
    if (ss::Transform* overlay = button->transform().GetChild(1))
        overlay->gameObject().SetActive(true);
}

void PlayerShootingControls::StompAnim() {
    if (!MoveAllowed()) return;
    StartMove(stompIMG);
    stomp = true;
    UseAbility(stompButton.get());
    SetMoveLayer(1.0f);
    if (ss::Animator* a = anim.get()) a->SetTrigger("Stomp");
    Invoke("UnMute", 4.0f);
}

void PlayerShootingControls::KickAnim() {
    if (!MoveAllowed()) return;
    StartMove(kickIMG);
    SetActive(kickEffect, true);
    SetActive(kickEffect2, true);
    SetMoveLayer(1.0f);
    if (ss::Animator* a = anim.get()) a->SetTrigger("Hurricane");
}

void PlayerShootingControls::WhackAnim() {
    if (!MoveAllowed()) return;
    StartMove(whackIMG);
    SetMoveLayer(1.0f);
    if (ss::Animator* a = anim.get()) a->SetTrigger("Whack");
}

void PlayerShootingControls::Crouching() {
    if (!MoveAllowed()) return;
    StartMove(crouchinhIMG);
    crouch = true;
    UseAbility(crouchButton.get());
    SetMoveLayer(1.0f);
    if (ss::Animator* a = anim.get()) a->SetTrigger("Crouching");
    Invoke("UnMute", 4.0f);
    Invoke("StopStomp", 4.0f);
}

void PlayerShootingControls::PlayNewStompAudio() {
    if (ss::AudioSource* a = stompNewAudio.get()) a->Play();
}

glm::vec3 PlayerShootingControls::GroundPoint(float height) const {
    // Content gives the robot a fourth child as the mark; without one the
    // robot's own place is used rather than failing the move.
    const ss::Transform* mark = transform().GetChild(3);
    const glm::vec3 p = mark ? mark->position() : transform().position();
    // Keeps x and z and replaces y: a mark at (3, 0.4, 7) with height 2.42 gives (3, 2.42, 7).
    return {p.x, height, p.z};
}

void PlayerShootingControls::StompDamage() {
    SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
    if (ss::GameObject* effect = stomp_effect.get()) {
        // A quarter turn about x takes the effect's local z from (0, 0, 1) to (0, -1, 0), so it
        // points straight down.
        const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        pool.Release(pool.Spawn(*effect, GroundPoint(kStompEffectHeight), flat), 1.5f);
    }
    Invoke("StopStomp", 1.0f);
    // Fills overlap_, which AreaDamage reads, so this query has to come before that call.
    engine().activeScene().Service<ss::PhysicsService>().OverlapSphere(transform().position(),
                                                                       kAreaRadius, overlap_);
    ShakeObject* shake = nullptr;
    engine().ForEachLoadedObject([&](ss::GameObject& g) {
        // A camera without a ShakeObject leaves shake null, and the walk goes on to the next
        // tagged object.
        if (!shake && g.activeInHierarchy() && g.CompareTag("MainCamera"))
            shake = g.GetComponent<ShakeObject>();
    });
    if (shake) shake->ShakeCamera(2.0f, 0.5f);
    AreaDamage(Impact::Stomp);
}

void PlayerShootingControls::CrouchingEffect() {
    SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
    ss::GameObject* copy = nullptr;
    if (ss::GameObject* effect = crouchingEffect.get())
        copy = &pool.Spawn(*effect, GroundPoint(kCrouchEffectHeight), glm::quat(1, 0, 0, 0));
    // AreaDamage runs other objects' code before the copy is released, so it is held as a handle
    // and looked up again afterwards.
    const ss::Ref<ss::GameObject> effectCopy(copy);
    engine().activeScene().Service<ss::PhysicsService>().OverlapSphere(transform().position(),
                                                                       kAreaRadius, overlap_);
    if (ss::AudioSource* a = crouchingClip.get()) a->Play();
    AreaDamage(Impact::Crouch);
    if (ss::GameObject* c = effectCopy.get()) pool.Release(*c, 2.0f);
}

void PlayerShootingControls::AreaDamage(Impact impact) {
    // A receiver may end things as it dies: hold handles, not pointers.
    struck_.clear();
    // overlap_ holds raw pointers, so the handles are all made before the first receiver runs.
    // Repeats are not filtered: an object with two colliders in the list is handled twice unless
    // the first hit ended it.
    for (ss::Collider* c : overlap_) struck_.emplace_back(c);
    for (const ss::Ref<ss::Collider>& ref : struck_) {
        ss::Collider* c = ref.get();
        // An earlier receiver in this same loop may have ended this one.
        if (!c) continue;
        ss::GameObject& g = c->gameObject();
        if (g.CompareTag("Enemy")) {
            DamageOn(g, "EnemyFireGroundedRobot", "ReduceEnemyHealth", kAreaDamage);
        } else if (g.CompareTag("RobotEnemy")) {
            DamageInParents(g, "EnemyFireGroundedRobot", "ReduceEnemyHealth", kAreaDamage);
        } else if (g.CompareTag("TrafficCar")) {
            DamageOn(g, "CarDamageNew", "ReduceEnemyHealth", kAreaDamage);
        } else if (g.CompareTag("Civilian")) {
            // Civilians react to the stomp alone, and are notified without a damage figure.
            if (impact == Impact::Stomp) NotifyOn(g, "CiviliansAI", "GetDamage");
        } else if (g.CompareTag("EnemyTank")) {
            // The push comes before the damage, which may end the tank. Its direction is the
            // robot's forward for every tank, wherever the tank stands around it.
            if (impact == Impact::Crouch) Push(g, transform().forward() * 15.0f);
            DamageOn(g, "EnemyTank", "ReduceEnemyHealth", kAreaDamage);
        }
    }
    struck_.clear();
}

void PlayerShootingControls::KickCollider() {
    SetActive(kickCollider, true);
}

void PlayerShootingControls::KickEffect() {
    SetActive(kickEffect, true);
    Invoke("StopKick", 1.1f);
}

void PlayerShootingControls::WhackEffect() {
    SetActive(whackEffect, true);
    SetActive(whackCollider, true);
    Invoke("StopWhack", 1.75f);
}

// Serves both stomp and crouch. Unlike StopKick and StopWhack it leaves the sound alone, since
// those two moves schedule UnMute themselves.
void PlayerShootingControls::StopStomp() {
    SetMoveLayer(0.0f);
}

void PlayerShootingControls::StopKick() {
    ss::log::Info("Stop Kick");
    SetActive(kickEffect, false);
    SetActive(kickEffect2, false);
    SetActive(kickCollider, false);
    SetMoveLayer(0.0f);
    UnMute();
}

void PlayerShootingControls::StopWhack() {
    SetActive(whackCollider, false);
    SetActive(whackEffect, false);
    SetMoveLayer(0.0f);
    UnMute();
}

// Locks or unlocks the whole row around the move just used. For "Kick", its image turns red and
// untouchable, the stomp, car and transformation buttons go off, and whack and crouch follow if
// their keys read 1.
void PlayerShootingControls::LockStep(ss::Image* img, bool lock) {
    if (!img) return;
    const std::string& name = img->gameObject().name();
    const bool kick = name == "Kick", stompName = name == "Stomp", whack = name == "Whack",
               crouching = name == "Crouching";
    // The move is told by its object's name in the scene. With any other name nothing is locked,
    // not even the car button.
    if (!kick && !stompName && !whack && !crouching) return;
    // The keys are read afresh at each step: an unlock during the wait counts.
    const bool whackOpen = engine().store().GetInt("UnlockAnim0") == 1;
    const bool crouchOpen = engine().store().GetInt("UnlockAnim1") == 1;
    const bool on = !lock;

    img->raycastTarget = on;
    if (ss::Button* b = img->gameObject().GetComponent<ss::Button>()) b->interactable = on;
    img->color = lock ? glm::vec4(1, 0, 0, 1) : glm::vec4(1.0f);
    if (lock)
        T_IMG_Red();
    else
        T_IMG_White();
    // A move whose key does not read 1 is left alone, so the unlocking step cannot switch on a
    // button the player has not opened yet.
    if (!whack && whackOpen) SetImageButton(whackIMG, on);
    if (!stompName) SetImageButton(stompIMG, on);
    if (!crouching && crouchOpen) SetImageButton(crouchinhIMG, on);
    if (!kick) SetImageButton(kickIMG, on);
    SetImageButton(carIMG, on);
}

ss::Routine PlayerShootingControls::EnableRayCastTarget(ss::Ref<ss::Image> img) {
    LockStep(img.get(), true);
    const uint32_t ticket = locks_.Begin(img.get(), 0, time().time + kLockSeconds);
    co_await ss::WaitForSeconds(kLockSeconds);
    locks_.Ended(ticket);
    LockStep(img.get(), false);
}

// A form switch puts the robot away, and its lock routines with it, while a
// move still holds the other moves and both form buttons: the unlock comes
// from the scene at the time it was due, or the beast could never turn back.
void PlayerShootingControls::OnDisable() {
    locks_.HandOver(*this, &PlayerShootingControls::EndLock);
}

void PlayerShootingControls::EndLock(ss::Behaviour& owner, ss::Component* subject, int) {
    static_cast<PlayerShootingControls&>(owner).LockStep(dynamic_cast<ss::Image*>(subject), false);
}

}  // namespace ss::game
