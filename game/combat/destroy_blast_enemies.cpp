#include "game/combat/destroy_blast_enemies.h"

#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss::game {

namespace {
constexpr float kBlastLifetime = 1.5f;
}

void DestroyBlastEnemies::Reflect(ss::TypeBuilder<DestroyBlastEnemies>& t) {
    t.Op("Destroy", &DestroyBlastEnemies::Destroy);
}

void DestroyBlastEnemies::Start() {
    engine().Destroy(gameObject(), kBlastLifetime);
}

void DestroyBlastEnemies::Destroy() {
    engine().Destroy(gameObject());
}

}  // namespace ss::game
