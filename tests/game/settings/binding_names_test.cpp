// The names prompts and help show for an action follow the player's
// bindings, for every way of pressing it.
#include "game/settings/binding_names.h"

#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "game/settings/player_settings.h"

namespace ss::game {
namespace {

TEST(BindingNames, FollowTheCurrentBindings) {
    SettingsStore store{std::filesystem::path()};
    Engine engine;
    engine.SetStore(&store);
    PlayerSettings& settings = PlayerSettings::Of(engine);
    const int fire = *PlayerSettings::ActionNamed("FireBullets");
    const int missile = *PlayerSettings::ActionNamed("FireMissile");
    const int beast = *PlayerSettings::ActionNamed("ToBeast");
    settings.BindKey(fire, SDLK_l);
    settings.BindButton(missile, SDL_CONTROLLER_BUTTON_Y);  // swaps with MOVE 2

    struct Case {
        int action;
        BindingInput input;
        const char* expected;
    };
    const Case cases[] = {
        {fire, BindingInput::Keyboard, "L"},
        {fire, BindingInput::Controller, "A"},
        {fire, BindingInput::Touch, "FIRE"},
        {missile, BindingInput::Keyboard, "K"},
        {missile, BindingInput::Controller, "Y"},
        {*PlayerSettings::ActionNamed("Move2"), BindingInput::Controller, "B"},
        {beast, BindingInput::Keyboard, "Q"},
        {beast, BindingInput::Touch, "BEAST"},
        {*PlayerSettings::ActionNamed("Power1"), BindingInput::Controller, "none"},
        {-1, BindingInput::Keyboard, "none"},
        {kActionCount, BindingInput::Touch, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(BoundName(settings, c.action, c.input), c.expected);
    }
    settings.ResetBindings();
    EXPECT_EQ(BoundName(settings, fire, BindingInput::Keyboard), "Space");
    engine.SetStore(nullptr);
}

}  // namespace
}  // namespace ss::game
