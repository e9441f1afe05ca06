#include "game/level/level_beast.h"

#include "engine/core/type_builder.h"
#include "game/level/game_manager.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

void LevelBeast::Reflect(ss::TypeBuilder<LevelBeast>& t) {
    t.Field("beast", &LevelBeast::beast)
        .Required()
        .Field("controls", &LevelBeast::controls)
        .Required();
}

void LevelBeast::OnEnable() {
    GameManager* gm = GameManager::instance;
    GameObject* b = beast.get();
    if (!gm || !b) return;
    // A switch under way keeps the beast it started with.
    if (gm->isTransforming || gm->activePlayer.get() == gm->crocPlayer.get()) return;
    gm->crocPlayer = b;
    if (UIManager* ui = UIManager::instance) {
        // Element 1 of both lists is the beast's: its control set, and the
        // form whose sounds a pause mutes.
        if (ui->Controls.size() > 1) ui->Controls[1] = controls;
        if (ui->players.size() > 1) ui->players[1] = beast;
    }
}

}  // namespace ss::game
