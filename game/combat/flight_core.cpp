#include "game/combat/flight_core.h"

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/combat/spawn_pool.h"

namespace ss::game {

void FlightCore::Step(Behaviour& projectile, float lifetime, float speed) {
    if (!launchPending_) return;
    launchPending_ = false;
    launchedFrom_ = projectile.transform().position();
    LaunchPooled(projectile, lifetime, speed);
}

void FlightCore::End(Behaviour& projectile) {
    projectile.engine().activeScene().Service<SpawnPool>().Release(projectile.gameObject());
}

}  // namespace ss::game
