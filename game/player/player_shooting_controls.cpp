#include "game/player/player_shooting_controls.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/spawn_pool.h"
#include "game/level/game_manager.h"

namespace ss::game {

namespace {

// Fill per second of the stomp and crouch overlays: 2 seconds to refill.
constexpr float kRefillRate = 0.5f;
// As time this is 0.0001 / 0.5 = 0.2 ms. A frame at 60 per second adds about 0.0083 of fill, so
// the tolerance absorbs rounding without ending a refill a frame early.
constexpr float kFullWithinRounding = 1e-4f;

// Children count from 0, so this is the second child. A missing button, child or Image gives null,
// which both CheckAbilityButton and Refill rely on.
ss::Image* Overlay(ss::GameObject* button) {
    if (!button) return nullptr;
    ss::Transform* child = button->transform().GetChild(1);
    return child ? child->gameObject().GetComponent<ss::Image>() : nullptr;
}

std::string CheckAbilityButton(const ss::Ref<ss::GameObject>& ref, const char* field) {
    ss::GameObject* button = ref.get();
    // An unset button passes, because the stomp and crouch buttons are optional. One that is set
    // must have all the parts that UseAbility and Refill work on.
    if (!button) return "";
    if (!button->GetComponent<ss::Button>()) return std::string(field) + " needs a Button";
    if (!Overlay(button))
        return std::string(field) + " needs an Image on its child 1 (the cooldown overlay)";
    return "";
}

// Returns the first problem found, or an empty string when the content is fine. The footsteps are
// read by position: 0 is right, 1 is left.
std::string CheckContent(const PlayerShootingControls& p) {
    if (p.bullets_spawnPoints.size() < 2) return "bullets_spawnPoints needs two muzzles";
    for (const auto& m : p.bullets_spawnPoints)
        if (!m.get()) return "bullets_spawnPoints has an empty muzzle";
    if (p.footAudio.size() < 2) return "footAudio needs a right and a left footstep clip";
    if (std::string e = CheckAbilityButton(p.stompButton, "stompButton"); !e.empty()) return e;
    return CheckAbilityButton(p.crouchButton, "crouchButton");
}

void SetButtonOn(ss::GameObject& object, bool on) {
    if (ss::Button* b = object.GetComponent<ss::Button>()) b->interactable = on;
}

}  // namespace

void PlayerShootingControls::Reflect(ss::TypeBuilder<PlayerShootingControls>& t) {
    using P = PlayerShootingControls;
    // Fields not marked Required may be empty, so the methods that use them test the handle first.
    // The methods named in Invoke calls (UnMute, StopStomp, StopKick, StopWhack) are registered
    // here as well.
    t.Field("deadPlayer", &P::deadPlayer)
        .Required()
        .Field("anim", &P::anim)
        .Required()
        .Field("stomp_effect", &P::stomp_effect)
        .Field("stompButton", &P::stompButton)
        .Field("crouchButton", &P::crouchButton)
        .Field("whackEffect", &P::whackEffect)
        .Field("kickEffect", &P::kickEffect)
        .Field("kickEffect2", &P::kickEffect2)
        .Field("player_Bullet", &P::player_Bullet)
        .Required()
        .Field("bulletEffect", &P::bulletEffect)
        .Required()
        .Field("crouchingEffect", &P::crouchingEffect)
        .Field("whackCollider", &P::whackCollider)
        .Field("kickCollider", &P::kickCollider)
        .Field("bullets_spawnPoints", &P::bullets_spawnPoints)
        .Required()
        .Field("myAudio", &P::myAudio)
        .Required()
        .Field("footAudio", &P::footAudio)
        .Field("whackIMG", &P::whackIMG)
        .Field("kickIMG", &P::kickIMG)
        .Field("stompIMG", &P::stompIMG)
        .Field("crouchinhIMG", &P::crouchinhIMG)
        .Field("transformationIMG", &P::transformationIMG)
        .Field("carIMG", &P::carIMG)
        .Field("stompNewAudio", &P::stompNewAudio)
        .Field("crouchingClip", &P::crouchingClip)
        .State("stomp", &P::stomp)
        .State("crouch", &P::crouch)
        .ContentCheck(&CheckContent)
        .Op("FireBullet", &P::FireBullet)
        .Op("FireBulletStop", &P::FireBulletStop)
        .Op("StopBazForEffect", &P::StopBazForEffect)
        .Op("RightFoot", &P::RightFoot)
        .Op("LeftFoot", &P::LeftFoot)
        .Op("SetLayerWeight", &P::SetLayerWeight)
        .Op("ActivateCharacterEffect", &P::ActivateCharacterEffect)
        .Op("ActivateCharacterEffect2", &P::ActivateCharacterEffect2)
        .Op("Firing", &P::Firing)
        .Op("FillTimer", &P::FillTimer)
        .Op("FillTimer1", &P::FillTimer1)
        .Op("MuteAudio", &P::MuteAudio)
        .Op("UnMute", &P::UnMute)
        .Op("T_IMG_Red", &P::T_IMG_Red)
        .Op("T_IMG_White", &P::T_IMG_White)
        .Op("StompAnim", &P::StompAnim)
        .Op("KickAnim", &P::KickAnim)
        .Op("WhackAnim", &P::WhackAnim)
        .Op("Crouching", &P::Crouching)
        .Op("PlayNewStompAudio", &P::PlayNewStompAudio)
        .Op("StompDamage", &P::StompDamage)
        .Op("KickCollider", &P::KickCollider)
        .Op("KickEffect", &P::KickEffect)
        .Op("WhackEffect", &P::WhackEffect)
        .Op("CrouchingEffect", &P::CrouchingEffect)
        .Op("StopStomp", &P::StopStomp)
        .Op("StopKick", &P::StopKick)
        .Op("StopWhack", &P::StopWhack);
}

void PlayerShootingControls::Update() {
    if (stomp) FillTimer();
    if (crouch) FillTimer1();
    GameManager* gm = GameManager::instance;
    // A scene without a GameManager has no health to read, so the robot simply stays.
    if (gm && gm->playerHealth <= 0.0f) {
        // The wreck stays until the scene ends, so it is a plain copy.
        if (ss::GameObject* wreck = deadPlayer.get())
            engine().Instantiate(*wreck, transform().position(), transform().rotation());
        // Switching the robot off also ends its updates. Otherwise health would still be 0 on the
        // next frame and another wreck would be made.
        gameObject().SetActive(false);
    }
}

void PlayerShootingControls::FireBullet(bool /*val*/) {
    Firing();
}
// Each FireBullet call is one complete volley, so there is nothing running to stop.
void PlayerShootingControls::FireBulletStop(bool /*val*/) {}
void PlayerShootingControls::StopBazForEffect() {}

// Both feet play through myAudio, the source MuteAudio silences, so footsteps go quiet during a
// special move.
void PlayerShootingControls::RightFoot() {
    if (ss::AudioSource* a = myAudio.get(); a && !footAudio.empty()) a->PlayOneShot(footAudio[0]);
}

void PlayerShootingControls::LeftFoot() {
    if (ss::AudioSource* a = myAudio.get(); a && footAudio.size() > 1) a->PlayOneShot(footAudio[1]);
}

void PlayerShootingControls::SetLayerWeight() {
    if (ss::Animator* a = anim.get()) a->SetLayerWeight(1, 0.0f);
}

void PlayerShootingControls::ActivateCharacterEffect() {}
void PlayerShootingControls::ActivateCharacterEffect2() {}

// The copy takes the muzzle's position and rotation, so turning a muzzle turns its shots. A bullet
// is not given a release time here.
void PlayerShootingControls::SpawnAtMuzzle(const ss::GameObject& original,
                                           const ss::Transform& muzzle, bool flash) {
    SpawnPool& pool = engine().activeScene().Service<SpawnPool>();
    ss::GameObject& copy = pool.Spawn(original, muzzle.position(), muzzle.rotation());
    // Bullets end themselves (their lifetime or first strike); flashes last 1 s.
    if (flash) pool.Release(copy, 1.0f);
}

void PlayerShootingControls::Firing() {
    if (bullets_spawnPoints.size() < 2) return;
    ss::Transform* m0 = bullets_spawnPoints[0].get();
    ss::Transform* m1 = bullets_spawnPoints[1].get();
    if (!m0 || !m1) return;
    if (ss::GameObject* bullet = player_Bullet.get()) {
        SpawnAtMuzzle(*bullet, *m0, false);
        SpawnAtMuzzle(*bullet, *m1, false);
    }
    if (ss::GameObject* effect = bulletEffect.get()) {
        SpawnAtMuzzle(*effect, *m0, true);
        SpawnAtMuzzle(*effect, *m1, true);
    }
    // The barrels kick back with each volley (the figure's gun layer).
    if (ss::Animator* a = anim.get()) a->SetTrigger("Fire");
}

// Advances one overlay by a frame and returns true on the frame it fills, which tells the caller
// to lower its flag. With frames of 0.02 s each call adds 0.01, so an empty overlay takes 100
// calls. Without an overlay it returns false and the flag stays up.
bool PlayerShootingControls::Refill(ss::GameObject* button) {
    ss::Image* overlay = Overlay(button);
    if (!overlay) return false;
    // The widget clamps the fill at 1, which it must reach on the frame at
    // which 2 s of frame time have passed; a float sum of frame times lands a
    // hair short of that (119.99/120), so a fill within rounding of full is
    // full. At time scale 0 the fill stands still.
    float fill = overlay->fillAmount() + time().deltaTime * kRefillRate;
    if (fill > 1.0f - kFullWithinRounding) fill = 1.0f;
    overlay->SetFillAmount(fill);
    if (overlay->fillAmount() != 1.0f) return false;
    // button cannot be null here, since Overlay would have returned null for it above.
    SetButtonOn(*button, true);
    overlay->gameObject().SetActive(false);
    // UseAbility shows the overlay without setting its fill, so it must be emptied here or the
    // next cooldown would start full and end at once.
    overlay->SetFillAmount(0.0f);
    return true;
}

void PlayerShootingControls::FillTimer() {
    if (Refill(stompButton.get())) stomp = false;
}

void PlayerShootingControls::FillTimer1() {
    if (Refill(crouchButton.get())) crouch = false;
}

// A plain switch, not a count: one UnMute restores the sound however many moves asked for silence.
void PlayerShootingControls::MuteAudio() {
    if (ss::AudioSource* a = myAudio.get()) a->SetMute(true);
}

void PlayerShootingControls::UnMute() {
    if (ss::AudioSource* a = myAudio.get()) a->SetMute(false);
}

// Takes the transformation button out of use for LockStep, both touch and button, without changing
// its colour.
void PlayerShootingControls::T_IMG_Red() {
    ss::Image* img = transformationIMG.get();
    if (!img) return;
    img->raycastTarget = false;
    SetButtonOn(img->gameObject(), false);
}

// Undoes T_IMG_Red and also sets the image to opaque white, whatever tint it had before.
void PlayerShootingControls::T_IMG_White() {
    ss::Image* img = transformationIMG.get();
    if (!img) return;
    img->raycastTarget = true;
    SetButtonOn(img->gameObject(), true);
    img->color = glm::vec4(1.0f);
}

}  // namespace ss::game
