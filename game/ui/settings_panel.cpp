#include "game/ui/settings_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/settings/player_settings.h"

namespace ss::game {

void SettingsPanel::Reflect(ss::TypeBuilder<SettingsPanel>& t) {
    t.Field("screen", &SettingsPanel::screen)
        .Required()
        .Property("isOpen", &SettingsPanel::isOpen)
        .Op("Open", &SettingsPanel::Open)
        .Op("Close", &SettingsPanel::Close)
        .Op("ResetBindings", &SettingsPanel::ResetBindings);
}

SettingsPanel* SettingsPanel::Kept(ss::Engine& engine) {
    SettingsPanel* found = nullptr;
    engine.persistentScene().ForEachObject([&](ss::GameObject& g) {
        if (!found && !g.destroying()) found = g.GetComponent<SettingsPanel>();
    });
    return found;
}

void SettingsPanel::Awake() {
    if (SettingsPanel* kept = Kept(engine()); kept && kept != this) {
        engine().Destroy(gameObject());
        return;
    }
    engine().KeepAcrossLoads(gameObject());
}

bool SettingsPanel::isOpen() const {
    const ss::GameObject* s = screen.get();
    return s && s->activeSelf();
}

void SettingsPanel::Open() {
    if (ss::GameObject* s = screen.get()) s->SetActive(true);
}

void SettingsPanel::Close() {
    PlayerSettings::Of(engine()).StopListening();
    if (ss::GameObject* s = screen.get()) s->SetActive(false);
}

void SettingsPanel::ResetBindings() {
    PlayerSettings::Of(engine()).ResetBindings();
}

void OpenSettings::Reflect(ss::TypeBuilder<OpenSettings>& t) {
    t.Op("Open", &OpenSettings::Open);
}

void OpenSettings::Open() {
    if (SettingsPanel* panel = SettingsPanel::Kept(engine()))
        panel->Open();
    else
        log::Error("no settings screen yet: the main menu makes it");
}

}  // namespace ss::game
