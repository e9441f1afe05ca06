#include "game/level/level_stats.h"

#include "engine/core/type_builder.h"

namespace ss::game {

void LevelStats::Reflect(ss::TypeBuilder<LevelStats>& t) {
    t.Field("time", &LevelStats::time)
        .Required()
        .Field("pointsToWin", &LevelStats::pointsToWin)
        .Required()
        .Field("damageTaken", &LevelStats::damageTaken)
        .Within(0, 4);
}

}  // namespace ss::game
