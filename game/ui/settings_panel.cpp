#include "game/ui/settings_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "game/settings/player_settings.h"

namespace ss::game {

void SettingsPanel::Reflect(ss::TypeBuilder<SettingsPanel>& t) {
    t.Op("Open", &SettingsPanel::Open)
        .Op("Close", &SettingsPanel::Close)
        .Op("ResetBindings", &SettingsPanel::ResetBindings);
}

void SettingsPanel::OnDisable() {
    if (attached()) PlayerSettings::Of(engine()).StopListening();
}

void SettingsPanel::Open() {
    gameObject().SetActive(true);
}

void SettingsPanel::Close() {
    PlayerSettings::Of(engine()).StopListening();
    gameObject().SetActive(false);
}

void SettingsPanel::ResetBindings() {
    PlayerSettings::Of(engine()).ResetBindings();
}

}  // namespace ss::game
