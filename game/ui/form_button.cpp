#include "game/ui/form_button.h"

#include "engine/core/type_builder.h"
#include "game/level/game_manager.h"

namespace ss::game {

namespace {
std::string CheckContent(const FormButton& b) {
    if (b.form != 1 && b.form != 2) return "form must be 1 (beast) or 2 (car)";
    return "";
}
}  // namespace

void FormButton::Reflect(ss::TypeBuilder<FormButton>& t) {
    t.Field("form", &FormButton::form)
        .ContentCheck(&CheckContent)
        .Op("Switch", &FormButton::Switch);
}

int FormButton::TransitionNow() const {
    const GameManager* gm = GameManager::instance;
    if (!gm || gm->isTransforming || gm->gameOver) return -1;
    const GameObject* active = gm->activePlayer.get();
    if (!active) return -1;
    const bool beast = form == 1;
    if (active == gm->robotPlayer.get()) {
        if (!(beast ? gm->crocPlayer : gm->carPlayer).get()) return -1;
        return beast ? 0 : 2;
    }
    if (beast && active == gm->crocPlayer.get()) return 1;
    if (!beast && active == gm->carPlayer.get()) return 3;
    return -1;
}

void FormButton::Switch() {
    if (const int index = TransitionNow(); index >= 0) GameManager::instance->Transformation(index);
}

}  // namespace ss::game
