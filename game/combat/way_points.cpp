/*
 * Registers the patrol point list for reflection under the name wP.
 */
#include "game/combat/way_points.h"

#include "engine/core/type_builder.h"

namespace ss::game {

void WayPoints::Reflect(ss::TypeBuilder<WayPoints>& t) {
    t.Field("wP", &WayPoints::wP);
}

}  // namespace ss::game
