#include "game/player/hold_to_fire.h"

#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "game/player/player_shooting_controls.h"

namespace ss::game {

namespace {
std::string CheckContent(const HoldToFire& h) {
    if (h.buttonName.empty()) return "buttonName is empty";
    if (!(h.fireInterval > 0.0f)) return "fireInterval must be above 0";
    return "";
}
}  // namespace

void HoldToFire::Reflect(ss::TypeBuilder<HoldToFire>& t) {
    t.Field("shooter", &HoldToFire::shooter)
        .Required()
        .Field("buttonName", &HoldToFire::buttonName)
        .Field("fireInterval", &HoldToFire::fireInterval)
        .ContentCheck(&CheckContent);
}

void HoldToFire::OnDisable() {
    held_ = false;
}

void HoldToFire::Update() {
    if (!engine().input().GetButton(buttonName)) {
        held_ = false;
        return;
    }
    if (!held_) {
        held_ = true;
        wait_ = 0.0f;
    } else {
        wait_ -= time().deltaTime;
    }
    // Sums of frame times miss the interval by rounding; a volley due within
    // a hair of now is due now.
    if (wait_ > 1e-5f) return;
    // At most one volley a frame; the remainder carries over, so the rate
    // holds while frames are shorter than the interval.
    wait_ = wait_ + fireInterval > 0.0f ? wait_ + fireInterval : fireInterval;
    if (PlayerShootingControls* s = shooter.get()) s->FireBullet(true);
}

}  // namespace ss::game
