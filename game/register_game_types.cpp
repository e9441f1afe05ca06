#include "game/register_game_types.h"

#include "engine/core/type_builder.h"

namespace ss::game {

void RegisterGameTypes() {
    // Each game area adds its own lines here:
    //     RegisterType<GameManager, Behaviour>("GameManager");
}

}  // namespace ss::game
