#include "game/ui/binding_row.h"

#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/settings/player_settings.h"

namespace ss::game {

namespace {
std::string CheckContent(const BindingRow& row) {
    if (!PlayerSettings::ActionNamed(row.action))
        return "action \"" + row.action + "\" is not one the settings can bind";
    return "";
}
}  // namespace

void BindingRow::Reflect(ss::TypeBuilder<BindingRow>& t) {
    t.Field("action", &BindingRow::action)
        .Field("label", &BindingRow::label)
        .Required()
        .Field("keyCaption", &BindingRow::keyCaption)
        .Required()
        .Field("buttonCaption", &BindingRow::buttonCaption)
        .Required()
        .ContentCheck(&CheckContent)
        .Op("ListenKey", &BindingRow::ListenKey)
        .Op("ListenButton", &BindingRow::ListenButton);
}

void BindingRow::OnEnable() {
    shown_ = 0;
    Show();
}

void BindingRow::LateUpdate() {
    Show();
}

void BindingRow::Show() {
    const std::optional<int> a = PlayerSettings::ActionNamed(action);
    if (!a) return;
    const PlayerSettings& settings = PlayerSettings::Of(engine());
    if (shown_ == settings.version()) return;
    shown_ = settings.version();
    const auto listening = settings.listening();
    const bool keyWanted = listening && listening->action == *a && !listening->button;
    const bool buttonWanted = listening && listening->action == *a && listening->button;
    if (ss::Text* t = label.get()) t->text = PlayerSettings::Actions()[*a].label;
    if (ss::Text* t = keyCaption.get())
        t->text = keyWanted ? "PRESS A KEY" : PlayerSettings::KeyName(settings.Key(*a));
    if (ss::Text* t = buttonCaption.get())
        t->text = buttonWanted ? "PRESS A BUTTON" : PlayerSettings::ButtonName(settings.Button(*a));
}

void BindingRow::ListenKey() {
    if (const std::optional<int> a = PlayerSettings::ActionNamed(action))
        PlayerSettings::Of(engine()).Listen(*a, false);
    Show();
}

void BindingRow::ListenButton() {
    if (const std::optional<int> a = PlayerSettings::ActionNamed(action))
        PlayerSettings::Of(engine()).Listen(*a, true);
    Show();
}

}  // namespace ss::game
