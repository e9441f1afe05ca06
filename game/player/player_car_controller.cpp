#include "game/player/player_car_controller.h"

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "game/level/game_manager.h"
#include "game/player/twin_muzzle_volley.h"

namespace ss::game {

namespace {
std::string CheckContent(const PlayerCarController& c) {
    if (c.bullets_spawnPoints.size() < 2) return "bullets_spawnPoints needs two muzzles";
    for (const auto& m : c.bullets_spawnPoints)
        if (!m.get()) return "bullets_spawnPoints has an empty muzzle";
    return "";
}
}  // namespace

void PlayerCarController::Reflect(ss::TypeBuilder<PlayerCarController>& t) {
    using P = PlayerCarController;
    t.Field("player_Bullet", &P::player_Bullet)
        .Required()
        .Field("bulletEffect", &P::bulletEffect)
        .Required()
        .Field("bullets_spawnPoints", &P::bullets_spawnPoints)
        .Required()
        .Field("deadPlayer", &P::deadPlayer)
        .Required()
        .ContentCheck(&CheckContent)
        .Op("FireBullet", &P::FireBullet)
        .Op("Firing", &P::Firing);
}

void PlayerCarController::FireBullet(bool /*val*/) {
    Firing();
}

void PlayerCarController::Firing() {
    TwinMuzzleVolley(engine(), player_Bullet, bulletEffect, bullets_spawnPoints);
}

void PlayerCarController::Update() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->playerHealth > 0.0f) return;
    // The wreck stays until the scene ends, so it is a plain copy; the car
    // itself is gone for good (the robot only switches itself off).
    if (GameObject* wreck = deadPlayer.get())
        engine().Instantiate(*wreck, transform().position(), transform().rotation());
    engine().Destroy(gameObject());
    SetEnabled(false);
}

}  // namespace ss::game
