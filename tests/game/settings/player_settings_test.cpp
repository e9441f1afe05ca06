// The player's settings: stored under their own keys, clamped to their
// ranges, damaged values back to their defaults, bindings that swap rather
// than share a key, and the game's key each pressed key stands for.
#include "game/settings/player_settings.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"

namespace ss::game {
namespace {

struct Fixture {
    SettingsStore store{std::filesystem::path()};
    Engine engine;
    Fixture() { engine.SetStore(&store); }
    ~Fixture() { engine.SetStore(nullptr); }
    PlayerSettings& settings() { return PlayerSettings::Of(engine); }
};

TEST(PlayerSettings, DamagedStoredValuesFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        int32_t stored;
        Setting setting;
        int expected;
    };
    const Case cases[] = {
        {"Options.MusicVolume", 40, Setting::MusicVolume, 40},
        {"Options.MusicVolume", 101, Setting::MusicVolume, 60},
        {"Options.EffectsVolume", -5, Setting::EffectsVolume, 100},
        {"Options.ControlsSize", 500, Setting::ControlsSize, 100},
        {"Options.ControlsSize", 70, Setting::ControlsSize, 70},
        {"Options.ControlsOpacity", 0, Setting::ControlsOpacity, 100},
        {"Options.Fullscreen", 2, Setting::Fullscreen, 0},
        {"Options.Quality", 7, Setting::Quality, 2},
        {"Options.Quality", 0, Setting::Quality, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        Fixture f;
        f.store.SetInt(c.key, c.stored);
        EXPECT_EQ(f.settings().Get(c.setting), c.expected);
    }
}

TEST(PlayerSettings, DamagedBindingsFallBackAndASharedKeyResetsThemAll) {
    const int fire = *PlayerSettings::ActionNamed("FireBullets");
    const int missile = *PlayerSettings::ActionNamed("FireMissile");
    {
        Fixture f;
        f.store.SetInt("Options.Key.FireBullets", SDLK_ESCAPE);  // reserved for pausing
        f.store.SetInt("Options.Button.FireMissile", 999);
        f.store.SetInt("Options.Key.Power1", SDLK_f);  // in place of 5
        EXPECT_EQ(f.settings().Key(fire), SDLK_SPACE);
        EXPECT_EQ(f.settings().Button(missile), SDL_CONTROLLER_BUTTON_B);
        EXPECT_EQ(f.settings().Key(*PlayerSettings::ActionNamed("Power1")), SDLK_f) << "sound";
    }
    {
        Fixture f;
        f.store.SetInt("Options.Key.FireBullets", SDLK_f);
        f.store.SetInt("Options.Key.FireMissile", SDLK_f);
        EXPECT_EQ(f.settings().Key(fire), SDLK_SPACE);
        EXPECT_EQ(f.settings().Key(missile), SDLK_k);
    }
}

TEST(PlayerSettings, StepsStayInRangeAreStoredAndReachTheMixer) {
    Fixture f;
    PlayerSettings& s = f.settings();
    for (int i = 0; i < 20; ++i) s.Step(Setting::MusicVolume, -1);
    EXPECT_EQ(s.Get(Setting::MusicVolume), 0);
    EXPECT_EQ(f.store.GetInt("Options.MusicVolume", -1), 0);
    s.Step(Setting::EffectsVolume, -1);
    EXPECT_EQ(s.Get(Setting::EffectsVolume), 90);
    for (int i = 0; i < 20; ++i) s.Step(Setting::ControlsSize, 1);
    EXPECT_EQ(s.Get(Setting::ControlsSize), 130);
    const Mixer& mixer = AudioSystem::Of(f.engine).mixer();
    EXPECT_FLOAT_EQ(mixer.MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(mixer.EffectsVolume(), 0.9f);
    // Full screen toggles; quality goes round both ways.
    s.Step(Setting::Fullscreen, -1);
    EXPECT_TRUE(s.fullscreen());
    s.Step(Setting::Quality, 1);
    EXPECT_EQ(s.quality(), Quality::Low);
    s.Step(Setting::Quality, -1);
    EXPECT_EQ(s.quality(), Quality::High);
    EXPECT_EQ(s.ValueText(Setting::Quality), "HIGH");
    EXPECT_EQ(s.ValueText(Setting::EffectsVolume), "90%");
}

TEST(PlayerSettings, BindingAKeyInUseSwapsAndGameKeysFollow) {
    Fixture f;
    PlayerSettings& s = f.settings();
    const int fire = *PlayerSettings::ActionNamed("FireBullets");
    const int forward = *PlayerSettings::ActionNamed("MoveForward");
    s.BindKey(fire, SDLK_w);
    EXPECT_EQ(s.Key(fire), SDLK_w);
    EXPECT_EQ(s.Key(forward), SDLK_SPACE) << "swapped, not shared";
    EXPECT_EQ(s.GameKey(SDLK_w), SDLK_SPACE);
    EXPECT_EQ(s.GameKey(SDLK_SPACE), SDLK_w);
    EXPECT_EQ(s.GameKey(SDLK_UP), SDLK_UP) << "keys no action holds pass unchanged";
    s.BindKey(fire, SDLK_ESCAPE);
    EXPECT_EQ(s.Key(fire), SDLK_w) << "Escape always pauses";

    const int beast = *PlayerSettings::ActionNamed("ToBeast");
    s.BindButton(beast, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(s.Button(beast), SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(s.Button(fire), SDL_CONTROLLER_BUTTON_BACK) << "fire had A; it takes beast's Back";
    EXPECT_EQ(s.GameKeyForButton(SDL_CONTROLLER_BUTTON_A), SDLK_q);
    EXPECT_EQ(s.GameKeyForButton(SDL_CONTROLLER_BUTTON_START), std::nullopt);

    s.ResetBindings();
    EXPECT_EQ(s.Key(fire), SDLK_SPACE);
    EXPECT_EQ(s.GameKeyForButton(SDL_CONTROLLER_BUTTON_A), SDLK_SPACE);
    EXPECT_EQ(f.store.GetInt("Options.Key.FireBullets"), SDLK_SPACE);
}

}  // namespace
}  // namespace ss::game
