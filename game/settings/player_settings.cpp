#include "game/settings/player_settings.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/store/settings_store.h"

namespace ss::game {

namespace {

constexpr SettingInfo kSettings[kSettingCount] = {
    {"MusicVolume", "Options.MusicVolume", 0, 100, 10, 60},
    {"EffectsVolume", "Options.EffectsVolume", 0, 100, 10, 100},
    {"ControlsSize", "Options.ControlsSize", 70, 130, 10, 100},
    {"ControlsOpacity", "Options.ControlsOpacity", 30, 100, 10, 100},
    {"Fullscreen", "Options.Fullscreen", 0, 1, 1, 0},
    {"Quality", "Options.Quality", 0, 2, 1, 2},
};

// Escape and Start always pause and go back, F11 is full screen and F3 the
// frame rate: they are not in the table, so no binding can take them away.
constexpr ActionInfo kActions[kActionCount] = {
    {"MoveForward", "MOVE FORWARD", SDLK_w, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"MoveBack", "MOVE BACK", SDLK_s, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"MoveLeft", "TURN LEFT", SDLK_a, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"MoveRight", "TURN RIGHT", SDLK_d, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"FireBullets", "FIRE", SDLK_SPACE, SDL_CONTROLLER_BUTTON_A},
    {"FireMissile", "MISSILE", SDLK_k, SDL_CONTROLLER_BUTTON_B},
    {"Move1", "MOVE 1", SDLK_1, SDL_CONTROLLER_BUTTON_X},
    {"Move2", "MOVE 2", SDLK_2, SDL_CONTROLLER_BUTTON_Y},
    {"Move3", "MOVE 3", SDLK_3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"Move4", "MOVE 4", SDLK_4, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"Power1", "POWER 1", SDLK_5, -1},
    {"Power2", "POWER 2", SDLK_6, -1},
    {"Power3", "POWER 3", SDLK_7, -1},
    {"Power4", "POWER 4", SDLK_8, -1},
    {"ToBeast", "BEAST FORM", SDLK_q, SDL_CONTROLLER_BUTTON_BACK},
    {"ToCar", "CAR FORM", SDLK_e, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
};

bool Reserved(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_F11 || key == SDLK_F3 || key == SDLK_UNKNOWN;
}

bool UsableKey(int32_t key) {
    if (Reserved(key)) return false;
    const char* name = SDL_GetKeyName(key);
    return name && *name;
}

bool UsableButton(int32_t button) {
    return button == -1 || (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX &&
                            button != SDL_CONTROLLER_BUTTON_START);
}

std::string KeyOf(const char* kind, const ActionInfo& a) {
    return std::string("Options.") + kind + "." + a.name;
}

}  // namespace

PlayerSettings::PlayerSettings(ss::Scene& scene) : engine_(scene.engine()) {
    Load();
    Apply();
}

PlayerSettings& PlayerSettings::Of(ss::Engine& engine) {
    return engine.persistentScene().Service<PlayerSettings>();
}

std::span<const SettingInfo> PlayerSettings::Settings() {
    return kSettings;
}

std::span<const ActionInfo> PlayerSettings::Actions() {
    return kActions;
}

std::optional<Setting> PlayerSettings::SettingNamed(std::string_view name) {
    for (int i = 0; i < kSettingCount; ++i)
        if (name == kSettings[i].name) return static_cast<Setting>(i);
    return std::nullopt;
}

std::optional<int> PlayerSettings::ActionNamed(std::string_view name) {
    for (int i = 0; i < kActionCount; ++i)
        if (name == kActions[i].name) return i;
    return std::nullopt;
}

void PlayerSettings::Load() {
    ss::SettingsStore& store = engine_.store();
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingInfo& s = kSettings[i];
        const int32_t v = store.GetInt(s.key, s.fallback);
        values_[i] = v;
        if (v < s.min || v > s.max) {
            log::Error(std::string("settings: ") + s.key + " = " + std::to_string(v) +
                       " is outside " + std::to_string(s.min) + ".." + std::to_string(s.max) +
                       "; using " + std::to_string(s.fallback));
            values_[i] = s.fallback;
        }
    }
    for (int i = 0; i < kActionCount; ++i) {
        const ActionInfo& a = kActions[i];
        keys_[i] = store.GetInt(KeyOf("Key", a), a.key);
        buttons_[i] = store.GetInt(KeyOf("Button", a), a.button);
        if (!UsableKey(keys_[i])) {
            log::Error("settings: " + KeyOf("Key", a) + " = " + std::to_string(keys_[i]) +
                       " is no usable key; using " + KeyName(a.key));
            keys_[i] = a.key;
        }
        if (!UsableButton(buttons_[i])) {
            log::Error("settings: " + KeyOf("Button", a) + " = " + std::to_string(buttons_[i]) +
                       " is no usable controller button; using " + ButtonName(a.button));
            buttons_[i] = a.button;
        }
    }
    // Two actions on one key cannot both work: a file like that is damaged.
    for (int i = 0; i < kActionCount; ++i)
        for (int j = i + 1; j < kActionCount; ++j)
            if (keys_[i] == keys_[j] || (buttons_[i] >= 0 && buttons_[i] == buttons_[j])) {
                log::Error(std::string("settings: ") + kActions[i].name + " and " +
                           kActions[j].name + " share a key or button; bindings reset");
                for (int k = 0; k < kActionCount; ++k) {
                    keys_[k] = kActions[k].key;
                    buttons_[k] = kActions[k].button;
                }
                return;
            }
}

void PlayerSettings::Apply() {
    ss::Mixer& mixer = ss::AudioSystem::Of(engine_).mixer();
    mixer.SetGroupVolumes(effectsVolume(), musicVolume());
    ++version_;
}

void PlayerSettings::Set(Setting s, int value) {
    const int i = static_cast<int>(s);
    const SettingInfo& info = kSettings[i];
    value = std::clamp(value, info.min, info.max);
    if (value == values_[i]) return;
    values_[i] = value;
    engine_.store().SetInt(info.key, value);
    Apply();
}

void PlayerSettings::Step(Setting s, int direction) {
    const SettingInfo& info = kSettings[static_cast<int>(s)];
    const int now = Get(s);
    if (s == Setting::Fullscreen) return Set(s, now ? 0 : 1);
    if (s == Setting::Quality) {
        const int span = info.max - info.min + 1;
        return Set(s,
                   info.min + ((now - info.min + (direction < 0 ? -1 : 1)) % span + span) % span);
    }
    Set(s, now + (direction < 0 ? -info.step : info.step));
}

void PlayerSettings::BindKey(int action, SDL_Keycode key) {
    listening_.reset();
    if (action < 0 || action >= kActionCount || !UsableKey(key)) return;
    for (int other = 0; other < kActionCount; ++other)
        if (other != action && keys_[other] == key) keys_[other] = keys_[action];
    keys_[action] = key;
    SaveBindings();
}

void PlayerSettings::BindButton(int action, int button) {
    listening_.reset();
    if (action < 0 || action >= kActionCount || button < 0 || !UsableButton(button)) return;
    for (int other = 0; other < kActionCount; ++other)
        if (other != action && buttons_[other] == button) buttons_[other] = buttons_[action];
    buttons_[action] = button;
    SaveBindings();
}

void PlayerSettings::ResetBindings() {
    listening_.reset();
    for (int i = 0; i < kActionCount; ++i) {
        keys_[i] = kActions[i].key;
        buttons_[i] = kActions[i].button;
    }
    SaveBindings();
}

void PlayerSettings::SaveBindings() {
    ss::SettingsStore& store = engine_.store();
    for (int i = 0; i < kActionCount; ++i) {
        store.SetInt(KeyOf("Key", kActions[i]), keys_[i]);
        store.SetInt(KeyOf("Button", kActions[i]), buttons_[i]);
    }
    ++version_;
}

void PlayerSettings::Listen(int action, bool button) {
    if (action < 0 || action >= kActionCount) return;
    listening_ = Listening{action, button};
    ++version_;
}

SDL_Keycode PlayerSettings::GameKey(SDL_Keycode pressed) const {
    for (int i = 0; i < kActionCount; ++i)
        if (keys_[i] == pressed) return kActions[i].key;
    for (int i = 0; i < kActionCount; ++i)
        if (kActions[i].key == pressed) return SDLK_UNKNOWN;
    return pressed;
}

std::optional<SDL_Keycode> PlayerSettings::GameKeyForButton(int button) const {
    for (int i = 0; i < kActionCount; ++i)
        if (buttons_[i] == button) return kActions[i].key;
    for (int i = 0; i < kActionCount; ++i)
        if (kActions[i].button == button) return SDLK_UNKNOWN;
    return std::nullopt;
}

std::string PlayerSettings::KeyName(SDL_Keycode key) {
    const char* name = SDL_GetKeyName(key);
    return name && *name ? name : "none";
}

std::string PlayerSettings::ButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RB";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "L stick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "R stick";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Pad up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Pad down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Pad left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Pad right";
        case -1:
            return "none";
        default:
            return "Button " + std::to_string(button);
    }
}

std::string PlayerSettings::ValueText(Setting s) const {
    const int v = Get(s);
    switch (s) {
        case Setting::Fullscreen:
            return v ? "ON" : "OFF";
        case Setting::Quality:
            return v == 0 ? "LOW" : v == 1 ? "MEDIUM" : "HIGH";
        default:
            return std::to_string(v) + "%";
    }
}

}  // namespace ss::game
