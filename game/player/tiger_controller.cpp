#include "game/player/tiger_controller.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_mover.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/saved_progress.h"
#include "game/player/control_lock_ends.h"
#include "game/player/twin_muzzle_volley.h"

namespace ss::game {

namespace {

constexpr float kLeapSpeed = 50.0f;
constexpr float kTurnRate = 40.0f;
constexpr float kDiagonalPace = 3.0f;
constexpr float kForwardPace = 25.0f;
constexpr float kBackPace = 7.0f;
constexpr float kStreamWait = 0.3f;
constexpr float kMissileWait = 0.5f;
constexpr float kLockTime = 3.0f;
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kWhite(1.0f);

std::string CheckContent(const TigerController& t) {
    if (t.bullets_spawnPoints.size() < 2) return "bullets_spawnPoints needs two muzzles";
    for (const auto& m : t.bullets_spawnPoints)
        if (!m.get()) return "bullets_spawnPoints has an empty muzzle";
    if (t.footAudio.size() < 4) return "footAudio needs four footfall clips";
    return "";
}

void SetButton(const Ref<ss::Button>& ref, bool on) {
    if (ss::Button* b = ref.get()) b->interactable = on;
}

void Paint(const Ref<ss::Button>& ref, const glm::vec4& colour) {
    if (ss::Button* b = ref.get())
        if (ss::Image* img = b->gameObject().GetComponent<ss::Image>()) img->color = colour;
}

}  // namespace

void TigerController::Reflect(ss::TypeBuilder<TigerController>& t) {
    using T = TigerController;
    t.Field("headCombatDamage", &T::headCombatDamage)
        .Required()
        .Field("controller", &T::controller)
        .Required()
        .Field("anim", &T::anim)
        .Required()
        .Field("speed", &T::speed)
        .Field("gravity", &T::gravity)
        .State("moveDirection", &T::moveDirection)
        .Field("player_Bullet", &T::player_Bullet)
        .Required()
        .Field("player_Bullet1", &T::player_Bullet1)
        .Required()
        .Field("bulletEffect", &T::bulletEffect)
        .Required()
        .Field("bullets_spawnPoints", &T::bullets_spawnPoints)
        .Required()
        .Field("myAudio", &T::myAudio)
        .Required()
        .Field("jumpAud", &T::jumpAud)
        .Field("footAudio", &T::footAudio)
        .State("isPunching", &T::isPunching)
        .State("isJumping", &T::isJumping)
        .Field("neckClip", &T::neckClip)
        .Field("left", &T::left)
        .Field("right", &T::right)
        .Field("jumpSprite", &T::jumpSprite)
        .Field("Missile", &T::Missile)
        .Required()
        .ContentCheck(&CheckContent)
        .Op("FireBullet", &T::FireBullet)
        .Op("FireBullet1", &T::FireBullet1)
        .Op("FireMissile", &T::FireMissile)
        .Op("LockControls", &T::LockControls)
        .Op("RightPunch", &T::RightPunch)
        .Op("LeftPunch", &T::LeftPunch)
        .Op("RightPaw", &T::RightPaw)
        .Op("LeftPaw", &T::LeftPaw)
        .Op("Attack", &T::Attack)
        .Op("AttackForward", &T::AttackForward)
        .Op("FR", &T::FR)
        .Op("FL", &T::FL)
        .Op("BR", &T::BR)
        .Op("BL", &T::BL)
        .Op("Neck", &T::Neck)
        .Op("StopEffect", &T::StopEffect)
        .Op("StopMoving", &T::StopMoving)
        .Op("Firing", &T::Firing)
        .Op("Firing1", &T::Firing1)
        .Op("FireMissile1", &T::FireMissile1)
        .Op("Wait", &T::Wait);
}

void TigerController::Start() {}

void TigerController::Update() {
    if (isPunching) return;
    const float dt = time().deltaTime;
    if (isJumping) transform().Translate(transform().forward() * (dt * kLeapSpeed));
    const ss::InputState& in = engine().input();
    const float h = in.GetAxis("Horizontal");
    const float v = in.GetAxis("Vertical");
    transform().Rotate(glm::vec3(0, 1, 0), h * kTurnRate * dt);
    // Pushed diagonally forward, the tiger prowls instead of running.
    const bool diagonal = (h > 0.4f && v > 0.6f) || (h < -0.4f && v > 0.6f);
    const float pace = diagonal ? v * kDiagonalPace : v * speed;
    moveDirection = transform().TransformDirection(glm::vec3(0.0f, 0.0f, pace));
    moveDirection.y -= gravity * dt;
    ss::CharacterMover* mover = controller.get();
    if (mover) mover->Move(moveDirection * dt);
    speed = v > 0.0f ? kForwardPace : kBackPace;
    if (ss::Animator* a = anim.get()) {
        a->SetFloat("Walk", v);
        a->SetFloat("Turn", h);
    }
    // Off a kerb or a roof edge: snap down at once rather than float.
    if (mover && !mover->isGrounded() && !isJumping) mover->Move(glm::vec3(0.0f, -5.0f, 0.0f));
}

void TigerController::FireBullet(bool val) {
    if (val)
        StartCoroutine(Firing());
    else
        StopStreams();
}

void TigerController::FireBullet1(bool val) {
    if (val)
        StartCoroutine(Firing1());
    else
        StopStreams();
}

void TigerController::FireMissile(bool val) {
    if (val)
        StartCoroutine(FireMissile1());
    else
        StopStreams();
}

// Letting go of a fire button stops every routine, the attack lock's wait
// among them: that lock then ends through the scene at its own time, so the
// attack buttons never stay locked.
void TigerController::StopStreams() {
    StopAllCoroutines();
    locks_.HandOver(*this, &TigerController::EndLock);
}

void TigerController::OnDisable() {
    locks_.HandOver(*this, &TigerController::EndLock);
}

void TigerController::EndLock(ss::Behaviour& owner, ss::Component*, int num) {
    static_cast<TigerController&>(owner).Unlock(num);
}

void TigerController::Pair(const Ref<GameObject>& projectile) {
    TwinMuzzleVolley(engine(), projectile, Ref<GameObject>(), bullets_spawnPoints);
}

// One routine for the whole stream, which ends when the button is let go
// (StopAllCoroutines) or the object is switched off, rather than a new one
// started for every volley.
ss::Routine TigerController::Firing() {
    for (;;) {
        TwinMuzzleVolley(engine(), player_Bullet, bulletEffect, bullets_spawnPoints);
        co_await WaitForSeconds(kStreamWait);
    }
}

ss::Routine TigerController::Firing1() {
    for (;;) {
        Pair(player_Bullet1);
        co_await WaitForSeconds(kStreamWait);
    }
}

ss::Routine TigerController::FireMissile1() {
    Pair(Missile);
    co_await WaitForSeconds(kMissileWait);
    StartCoroutine(Firing1());
}

bool TigerController::LeftUnlocked() const {
    return engine().store().GetInt(progress::UnlockAnim(3)) == 1;
}

void TigerController::LockControls(int num) {
    const bool leftOn = LeftUnlocked();
    switch (num) {
        case 0:
            if (leftOn) {
                SetButton(left, false);
                Paint(left, kRed);
            }
            SetButton(right, false);
            SetButton(jumpSprite, false);
            break;
        case 1:
            SetButton(right, false);
            Paint(right, kRed);
            if (leftOn) SetButton(left, false);
            SetButton(jumpSprite, false);
            break;
        case 2:
            SetButton(jumpSprite, false);
            Paint(jumpSprite, kRed);
            SetButton(right, false);
            if (leftOn) SetButton(left, false);
            break;
        default:
            break;
    }
    StartCoroutine(Wait(num));
}

ss::Routine TigerController::Wait(int num) {
    const uint32_t ticket = locks_.Begin(nullptr, num, time().time + kLockTime);
    co_await WaitForSeconds(kLockTime);
    locks_.Ended(ticket);
    Unlock(num);
}

void TigerController::Unlock(int num) {
    const bool leftOn = LeftUnlocked();
    switch (num) {
        case 0:
            if (leftOn) {
                SetButton(left, true);
                Paint(left, kWhite);
            }
            SetButton(right, true);
            SetButton(jumpSprite, true);
            break;
        case 1:
            SetButton(right, true);
            Paint(right, kWhite);
            if (leftOn) SetButton(left, true);
            SetButton(jumpSprite, true);
            break;
        case 2:
            SetButton(jumpSprite, true);
            Paint(jumpSprite, kWhite);
            SetButton(right, true);
            if (leftOn) SetButton(left, true);
            break;
        default:
            break;
    }
}

void TigerController::RightPunch() {
    isPunching = true;
    if (ss::Animator* a = anim.get()) a->SetTrigger("Right");
    Invoke("StopEffect", 0.5f);
}

void TigerController::LeftPunch() {
    isPunching = true;
    if (ss::Animator* a = anim.get()) a->SetTrigger("Left");
    Invoke("StopEffect", 0.5f);
}

void TigerController::RightPaw() {
    ss::log::Info("Right Paw");
    if (GameObject* h = headCombatDamage.get()) h->SetActive(true);
    Invoke("StopEffect", 0.5f);
}

void TigerController::LeftPaw() {
    ss::log::Info("Left Paw");
    if (GameObject* h = headCombatDamage.get()) h->SetActive(true);
    Invoke("StopEffect", 0.5f);
}

void TigerController::Attack() {
    if (ss::Animator* a = anim.get()) a->SetTrigger("Attack");
}

void TigerController::AttackForward() {
    if (ss::AudioSource* a = myAudio.get()) {
        a->SetPitch(1.0f);
        a->PlayOneShot(jumpAud);
    }
    if (GameObject* h = headCombatDamage.get()) h->SetActive(true);
    isJumping = true;
    Invoke("StopMoving", 2.0f);
}

void TigerController::Footfall(size_t index) {
    ss::AudioSource* a = myAudio.get();
    if (!a || index >= footAudio.size()) return;
    a->SetPitch(2.0f);
    a->PlayOneShot(footAudio[index]);
}

void TigerController::FR() {
    Footfall(0);
}
void TigerController::FL() {
    Footfall(1);
}
void TigerController::BR() {
    Footfall(2);
}
void TigerController::BL() {
    Footfall(3);
}

void TigerController::Neck() {
    if (ss::AudioSource* a = myAudio.get()) a->PlayOneShot(neckClip);
}

void TigerController::StopEffect() {
    isPunching = false;
}

void TigerController::StopMoving() {
    isJumping = false;
}

}  // namespace ss::game
