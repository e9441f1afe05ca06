#pragma once
// The player's own settings: the music and effects volumes, the on-screen
// controls' size and opacity, full screen, drawing quality, and which key
// and controller button does each action. One per engine, on the scene that
// outlasts loads (`PlayerSettings::Of(engine)`), read from the settings
// store when first asked for and written back on every change, under keys
// that start with "Options." so they never meet the progress keys.
//
// A stored value that is out of its range (a hand-edited or damaged file)
// reads as its default, and the log names the key once.
//
// Bindings work on the game's own keys: every action has a default key that
// the content's controls and the window's key table know (FIRE is "Space").
// A rebound action's new key stands in for that default key, and the default
// key itself then does nothing, unless another action was given it. Binding
// a key another action holds swaps the two, so no key ever does two things.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/scene_service.h"

namespace ss {
class Engine;
class Scene;
class SettingsStore;
}  // namespace ss

namespace ss::game {

enum class Setting {
    MusicVolume,
    EffectsVolume,
    ControlsSize,
    ControlsOpacity,
    Fullscreen,
    Quality
};
inline constexpr int kSettingCount = 6;

struct SettingInfo {
    const char* name;  // as content names it ("MusicVolume")
    const char* key;   // in the settings store
    int min, max, step, fallback;
};

enum class Quality { Low = 0, Medium = 1, High = 2 };

struct ActionInfo {
    const char* name;   // as content names it ("FireBullets")
    const char* label;  // as the settings screen shows it
    SDL_Keycode key;    // the game's own key for it
    int button;         // its default controller button, -1: none
};
inline constexpr int kActionCount = 16;

class PlayerSettings : public ss::SceneService {
  public:
    explicit PlayerSettings(ss::Scene& scene);
    static PlayerSettings& Of(ss::Engine& engine);

    static std::span<const SettingInfo> Settings();
    static std::span<const ActionInfo> Actions();
    static std::optional<Setting> SettingNamed(std::string_view name);
    static std::optional<int> ActionNamed(std::string_view name);

    int Get(Setting s) const { return values_[static_cast<int>(s)]; }
    // Clamped to the setting's range, stored, and applied at once.
    void Set(Setting s, int value);
    // One step up or down; full screen toggles, quality goes round.
    void Step(Setting s, int direction);
    float musicVolume() const { return Get(Setting::MusicVolume) / 100.0f; }
    float effectsVolume() const { return Get(Setting::EffectsVolume) / 100.0f; }
    Quality quality() const { return static_cast<Quality>(Get(Setting::Quality)); }
    bool fullscreen() const { return Get(Setting::Fullscreen) != 0; }

    SDL_Keycode Key(int action) const { return keys_[action]; }
    int Button(int action) const { return buttons_[action]; }
    void BindKey(int action, SDL_Keycode key);
    void BindButton(int action, int button);
    void ResetBindings();

    // The game's key that `pressed` stands for now: the default key of the
    // action it is bound to, SDLK_UNKNOWN for a default key given away, else
    // `pressed` itself.
    SDL_Keycode GameKey(SDL_Keycode pressed) const;
    // The game's key a controller button stands for, SDLK_UNKNOWN for a
    // button given away, or nullopt when no action holds it (the window's
    // fixed table then decides).
    std::optional<SDL_Keycode> GameKeyForButton(int button) const;

    // The settings screen asks for the next key or button for `action`;
    // the window's input gives it with BindKey/BindButton, or cancels.
    void Listen(int action, bool button);
    void StopListening() { listening_.reset(); }
    struct Listening {
        int action;
        bool button;
    };
    std::optional<Listening> listening() const { return listening_; }

    // Counts changes, so what shows or applies a setting can tell it moved.
    uint32_t version() const { return version_; }

    // Names as the screen shows them: "Space", "W", "A button", "none".
    static std::string KeyName(SDL_Keycode key);
    static std::string ButtonName(int button);
    std::string ValueText(Setting s) const;

  private:
    void Load();
    void Apply();
    void SaveBindings();
    ss::Engine& engine_;
    std::array<int, kSettingCount> values_{};
    std::array<SDL_Keycode, kActionCount> keys_{};
    std::array<int, kActionCount> buttons_{};
    std::optional<Listening> listening_;
    uint32_t version_ = 1;
};

}  // namespace ss::game
