#include "game/ui/level_result_text.h"

#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_stats.h"
#include "game/ui/ui_manager.h"

namespace ss::game {

void LevelResultText::Reflect(ss::TypeBuilder<LevelResultText>& t) {
    t.Field("pointsText", &LevelResultText::pointsText)
        .Required()
        .Field("reasonText", &LevelResultText::reasonText)
        .Field("pointsCaption", &LevelResultText::pointsCaption)
        .Field("won", &LevelResultText::won)
        .Field("wonReason", &LevelResultText::wonReason)
        .Field("destroyedReason", &LevelResultText::destroyedReason)
        .Field("timeUpReason", &LevelResultText::timeUpReason)
        .Property("reason", &LevelResultText::Reason);
}

std::string LevelResultText::Reason() const {
    if (won) return wonReason;
    // The countdown loses only while the robot still stands; a death shows
    // its panel 2.5 s later, so a dead robot is the reason even then.
    const GameManager* gm = GameManager::instance;
    if (gm && (gm->gameOver || gm->playerHealth <= 0.0f)) return destroyedReason;
    return timeUpReason;
}

void LevelResultText::OnEnable() {
    const UIManager* ui = UIManager::instance;
    const GameManager* gm = GameManager::instance;
    if (ss::Text* points = pointsText.get()) {
        points->text = pointsCaption + std::to_string(ui ? ui->currentPoints : 0);
        if (gm && gm->levelStats)
            points->text += " / " + std::to_string(gm->levelStats->pointsToWin);
    }
    if (ss::Text* reason = reasonText.get()) reason->text = Reason();
}

}  // namespace ss::game
