#include "game/combat/zombie_combat.h"

#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "game/combat/damage_dispatch.h"
#include "game/combat/zombie_ai.h"

namespace ss::game {

void ZombieCombat::Reflect(ss::TypeBuilder<ZombieCombat>& t) {
    t.Field("damage", &ZombieCombat::damage).Required();
}

// The bite asks the zombie that started last, not its own: with several
// zombies about, one of them dying ends every bite until another starts.
void ZombieCombat::OnTriggerEnter(ss::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const ZombieAI* zombie = ZombieAI::instance;
    if (zombie && !zombie->dead) DamagePlayer(damage, transform().position());
}

}  // namespace ss::game
