#include "game/player/missile_launcher.h"

#include "engine/core/type_builder.h"
#include "engine/input/input_state.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/combat/spawn_pool.h"
#include "game/player/aim_assist.h"

namespace ss::game {

namespace {
std::string CheckContent(const MissileLauncher& m) {
    if (m.muzzles.empty()) return "muzzles is empty";
    if (m.buttonName.empty()) return "buttonName is empty";
    if (!(m.reloadTime > 0.0f)) return "reloadTime must be above 0";
    if (!(m.leadSpeed > 0.0f)) return "leadSpeed must be above 0";
    return "";
}
}  // namespace

void MissileLauncher::Reflect(ss::TypeBuilder<MissileLauncher>& t) {
    t.Field("missile", &MissileLauncher::missile)
        .Required()
        .Field("missileEffect", &MissileLauncher::missileEffect)
        .Field("muzzles", &MissileLauncher::muzzles)
        .Required()
        .Field("aim", &MissileLauncher::aim)
        .Field("leadSpeed", &MissileLauncher::leadSpeed)
        .Field("buttonName", &MissileLauncher::buttonName)
        .Field("reloadTime", &MissileLauncher::reloadTime)
        .State("nextFireTime", &MissileLauncher::nextFireTime)
        .Op("Launch", &MissileLauncher::Launch)
        .ContentCheck(&CheckContent);
}

void MissileLauncher::Update() {
    if (!engine().input().GetButton(buttonName)) return;
    const double now = time().time;
    // Sums of frame times miss the reload by rounding; a pair due within a
    // hair of now is due now.
    if (now + 1e-5 < nextFireTime) return;
    nextFireTime = now + reloadTime;
    Launch();
}

void MissileLauncher::Launch() {
    SpawnPool& pool = scene().Service<SpawnPool>();
    const ss::GameObject* shot = missile.get();
    const ss::GameObject* flash = missileEffect.get();
    AimAssist* guns = aim.get();
    if (guns) guns->PointMuzzles(leadSpeed);
    for (const ss::Ref<ss::Transform>& ref : muzzles) {
        const ss::Transform* m = ref.get();
        if (!m) continue;
        if (shot) pool.Spawn(*shot, m->position(), m->rotation());
        if (flash) pool.Release(pool.Spawn(*flash, m->position(), m->rotation()), 1.0f);
    }
    // The bullets that may leave later this frame fly their own lead.
    if (guns) guns->PointMuzzles(guns->shotSpeed);
}

}  // namespace ss::game
