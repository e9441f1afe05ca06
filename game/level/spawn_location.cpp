/*
 * Registers the spawn index with its setter and getter, so they can be reached by name.
 */
#include "game/level/spawn_location.h"

#include "engine/core/type_builder.h"

namespace ss::game {

void SpawnLocation::Reflect(ss::TypeBuilder<SpawnLocation>& t) {
    t.Field("spawnIndex", &SpawnLocation::spawnIndex)
        .Op("SetIndex", &SpawnLocation::SetIndex)
        .Op("GetIndex", &SpawnLocation::GetIndex);
}

}  // namespace ss::game
