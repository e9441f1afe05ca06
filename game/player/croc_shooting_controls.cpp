#include "game/player/croc_shooting_controls.h"

#include "engine/anim/animator.h"
#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/game_manager.h"
#include "game/player/shake_object.h"
#include "game/player/twin_muzzle_volley.h"

namespace ss::game {

namespace {

constexpr float kTurnRate = 30.0f;
// Fill per second of the sweep overlay: 10 seconds to refill.
constexpr float kSweepRefill = 0.1f;
// A float sum of frame times lands a hair short of full; within this it is full.
constexpr float kFullWithinRounding = 1e-4f;

ss::Image* Overlay(ss::GameObject* button) {
    if (!button) return nullptr;
    ss::Transform* child = button->transform().GetChild(1);
    return child ? child->gameObject().GetComponent<ss::Image>() : nullptr;
}

std::string CheckContent(const CrocShootingControls& c) {
    if (c.bullets_spawnPoints.size() < 2) return "bullets_spawnPoints needs two muzzles";
    for (const auto& m : c.bullets_spawnPoints)
        if (!m.get()) return "bullets_spawnPoints has an empty muzzle";
    if (c.bullet_shells.size() < 2) return "bullet_shells needs two shell effects";
    if (ss::GameObject* b = c.sweepButton.get()) {
        if (!b->GetComponent<ss::Button>()) return "sweepButton needs a Button";
        if (!Overlay(b)) return "sweepButton needs an Image on its child 1 (the refill overlay)";
    }
    return "";
}

void SetActive(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}

}  // namespace

void CrocShootingControls::Reflect(ss::TypeBuilder<CrocShootingControls>& t) {
    using C = CrocShootingControls;
    t.State("controller", &C::controller)
        .State("anim", &C::anim)
        .Field("speed", &C::speed)
        .Field("gravity", &C::gravity)
        .Field("missileRate", &C::missileRate)
        .State("nextFireTime", &C::nextFireTime)
        .State("nextFireTimeSound", &C::nextFireTimeSound)
        .Field("fireRateSound", &C::fireRateSound)
        .Field("flame", &C::flame)
        .Required()
        .Field("sweep", &C::sweep)
        .Required()
        .Field("charge", &C::charge)
        .Required()
        .Field("player_Bullet", &C::player_Bullet)
        .Required()
        .Field("missileEffect", &C::missileEffect)
        .Field("missile", &C::missile)
        .Required()
        .Field("bulletEffect", &C::bulletEffect)
        .Field("bullet_shells", &C::bullet_shells)
        .Required()
        .Field("bullets_spawnPoints", &C::bullets_spawnPoints)
        .Required()
        .State("moveDirection", &C::moveDirection)
        .State("sweeptimer", &C::sweeptimer)
        .Field("sweepButton", &C::sweepButton)
        .Required()
        .ContentCheck(&CheckContent)
        .Op("Sweep", &C::Sweep)
        .Op("Flame", &C::Flame)
        .Op("Charge", &C::Charge)
        .Op("ChargeDamage", &C::ChargeDamage)
        .Op("SweepDamage", &C::SweepDamage)
        .Op("FlameDamage", &C::FlameDamage)
        .Op("DisableEffects", &C::DisableEffects)
        .Op("FillTimer", &C::FillTimer);
}

void CrocShootingControls::Start() {
    controller = gameObject().GetComponent<ss::CharacterMover>();
    anim = gameObject().GetComponent<ss::Animator>();
}

void CrocShootingControls::Shake(float power, float duration) {
    GameManager* gm = GameManager::instance;
    ss::GameObject* cam = gm ? gm->mainCamera.get() : nullptr;
    if (!cam) return;
    if (ShakeObject* shake = cam->GetComponent<ShakeObject>()) shake->ShakeCamera(power, duration);
}

void CrocShootingControls::SetShells(bool on) {
    for (size_t i = 0; i < 2 && i < bullet_shells.size(); ++i) SetActive(bullet_shells[i], on);
}

void CrocShootingControls::SetOwnBox(bool on) {
    if (ss::BoxCollider* box = gameObject().GetComponent<ss::BoxCollider>()) box->SetEnabled(on);
}

void CrocShootingControls::Update() {
    const ss::InputState& in = engine().input();
    const float clock = static_cast<float>(time().time);
    // The volley's time is stored and then raised by the interval while the
    // test adds the interval again: two volleys are twice the interval apart.
    if (in.GetButton("FireBullets")) {
        SetShells(true);
        if (clock > nextFireTimeSound + fireRateSound) {
            nextFireTimeSound = clock;
            Shake(0.1f, 0.25f);
            TwinMuzzleVolley(engine(), player_Bullet, bulletEffect, bullets_spawnPoints);
            nextFireTimeSound += fireRateSound;
        }
    } else {
        SetShells(false);
    }
    if (in.GetButton("FireMissile") && clock > nextFireTime + missileRate) {
        nextFireTime = clock;
        Shake(0.25f, 0.25f);
        TwinMuzzleVolley(engine(), missile, missileEffect, bullets_spawnPoints);
        nextFireTime += missileRate;
    }

    const float dt = time().deltaTime;
    const float h = in.GetAxis("Horizontal");
    const float v = in.GetAxis("Vertical");
    transform().Rotate(glm::vec3(0, 1, 0), h * kTurnRate * dt);
    moveDirection = transform().TransformDirection(glm::vec3(0.0f, 0.0f, v * speed));
    moveDirection.y -= gravity * dt;
    if (ss::CharacterMover* mover = controller.get()) mover->Move(moveDirection * dt);
    if (ss::Animator* a = anim.get()) a->SetFloat("Walk", v * speed);
    if (sweeptimer) FillTimer();
}

void CrocShootingControls::Sweep() {
    sweeptimer = true;
    if (ss::GameObject* b = sweepButton.get()) {
        if (ss::Button* button = b->GetComponent<ss::Button>()) button->interactable = false;
        if (ss::Transform* overlay = b->transform().GetChild(1))
            overlay->gameObject().SetActive(true);
    }
    if (ss::Animator* a = anim.get()) a->SetTrigger("Sweep");
    Invoke("SweepDamage", 0.5f);
    if (ss::GameObject* s = sweep.get()) {
        ss::GameObject& copy =
            engine().Instantiate(*s, transform().position(), transform().rotation());
        engine().Destroy(copy, 4.0f);
    }
}

void CrocShootingControls::SweepDamage() {
    Invoke("DisableEffects", 0.5f);
}

void CrocShootingControls::Flame() {
    if (ss::Animator* a = anim.get()) a->SetTrigger("Flame");
    Invoke("FlameDamage", 1.5f);
}

void CrocShootingControls::FlameDamage() {
    SetActive(flame, true);
    Invoke("DisableEffects", 1.25f);
}

void CrocShootingControls::Charge() {
    SetOwnBox(false);
    if (ss::Animator* a = anim.get()) a->SetTrigger("Charge");
}

void CrocShootingControls::ChargeDamage() {
    SetActive(charge, true);
    Invoke("DisableEffects", 1.25f);
}

void CrocShootingControls::DisableEffects() {
    SetActive(flame, false);
    SetActive(charge, false);
    SetOwnBox(true);
}

void CrocShootingControls::FillTimer() {
    ss::GameObject* button = sweepButton.get();
    ss::Image* overlay = Overlay(button);
    if (!overlay) return;
    float fill = overlay->fillAmount() + time().deltaTime * kSweepRefill;
    if (fill > 1.0f - kFullWithinRounding) fill = 1.0f;
    overlay->SetFillAmount(fill);
    if (overlay->fillAmount() != 1.0f) return;
    sweeptimer = false;
    if (ss::Button* b = button->GetComponent<ss::Button>()) b->interactable = true;
    overlay->gameObject().SetActive(false);
    overlay->SetFillAmount(0.0f);
}

}  // namespace ss::game
