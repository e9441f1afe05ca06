#include "game/ui/setting_row.h"

#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/settings/player_settings.h"

namespace ss::game {

namespace {
std::string CheckContent(const SettingRow& row) {
    if (!PlayerSettings::SettingNamed(row.setting))
        return "setting \"" + row.setting +
               "\" is none of MusicVolume, EffectsVolume, ControlsSize, ControlsOpacity, "
               "Fullscreen, Quality";
    return "";
}
}  // namespace

void SettingRow::Reflect(ss::TypeBuilder<SettingRow>& t) {
    t.Field("setting", &SettingRow::setting)
        .Field("value", &SettingRow::value)
        .Required()
        .ContentCheck(&CheckContent)
        .Op("Up", &SettingRow::Up)
        .Op("Down", &SettingRow::Down);
}

void SettingRow::OnEnable() {
    shown_ = 0;
    Show();
}

void SettingRow::LateUpdate() {
    Show();
}

void SettingRow::Show() {
    const std::optional<Setting> s = PlayerSettings::SettingNamed(setting);
    ss::Text* text = value.get();
    if (!s || !text) return;
    const PlayerSettings& settings = PlayerSettings::Of(engine());
    if (shown_ == settings.version()) return;
    shown_ = settings.version();
    text->text = settings.ValueText(*s);
}

void SettingRow::Up() {
    if (const std::optional<Setting> s = PlayerSettings::SettingNamed(setting))
        PlayerSettings::Of(engine()).Step(*s, 1);
    Show();
}

void SettingRow::Down() {
    if (const std::optional<Setting> s = PlayerSettings::SettingNamed(setting))
        PlayerSettings::Of(engine()).Step(*s, -1);
    Show();
}

}  // namespace ss::game
