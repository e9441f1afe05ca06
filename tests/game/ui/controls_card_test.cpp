// The pause panel's CONTROLS card names the keys and buttons bound now: a
// rebind shows on the card, opened or already open.
#include "game/ui/controls_card.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/settings/player_settings.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_test_helpers.h"

namespace ss::test {
namespace {

using game::ControlsCard;
using game::PlayerSettings;

int Action(const char* name) {
    return *PlayerSettings::ActionNamed(name);
}

// Line `row` of a column (0 is its heading).
std::string Line(const std::string& text, int row) {
    size_t at = 0;
    for (int i = 0; i < row; ++i) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
}

TEST(ControlsCard, ARebindingShowsOnThePauseCard) {
    GameplayTest t;
    ASSERT_TRUE(t.Load(1));
    t.Advance(0.2);
    PlayerSettings& settings = PlayerSettings::Of(t.engine());
    settings.BindKey(Action("FireBullets"), SDLK_l);
    t.ui().Pause();
    t.Frames(1);
    const std::string keyboard =
        t.Object("/Canvas/PausePanel/HelpCard/Keyboard").GetComponent<Text>()->text;
    EXPECT_EQ(Line(keyboard, 2), "L or J");
    EXPECT_EQ(keyboard.find("Space"), std::string::npos) << keyboard;

    // Rebound while the card is up (the settings screen over the pause panel).
    settings.BindButton(Action("FireMissile"), SDL_CONTROLLER_BUTTON_Y);
    t.Frames(1);
    const std::string pad =
        t.Object("/Canvas/PausePanel/HelpCard/Controller").GetComponent<Text>()->text;
    EXPECT_EQ(Line(pad, 3), "Y or left trigger");
    EXPECT_EQ(Line(pad, 4), "X B LB RB (moves)") << "MOVE 2 took the missile's B";
}

TEST(ControlsCard, ColumnsFollowEveryKindOfBinding) {
    struct Case {
        const char* name;
        std::function<void(PlayerSettings&)> bind;
        bool keyboard;
        int row;
        const char* expected;
    };
    const Case cases[] = {
        {"defaults", [](PlayerSettings&) {}, true, 1, "W A S D or arrows"},
        {"defaults", [](PlayerSettings&) {}, true, 2, "Space or J"},
        {"defaults", [](PlayerSettings&) {}, true, 4, "1 2 3 4 / 5 6 7 8"},
        {"defaults", [](PlayerSettings&) {}, true, 5, "Q  /  E"},
        {"defaults", [](PlayerSettings&) {}, false, 1, "Left stick or d-pad"},
        {"defaults", [](PlayerSettings&) {}, false, 2, "A or right trigger"},
        {"defaults", [](PlayerSettings&) {}, false, 4, "X Y LB RB (moves)"},
        {"defaults", [](PlayerSettings&) {}, false, 5, "Back  /  R stick"},
        {"forward on the up arrow",
         [](PlayerSettings& s) { s.BindKey(Action("MoveForward"), SDLK_UP); }, true, 1, "Up A S D"},
        {"J given to the missile",
         [](PlayerSettings& s) { s.BindKey(Action("FireMissile"), SDLK_j); }, true, 2, "Space"},
        {"J given to the missile",
         [](PlayerSettings& s) { s.BindKey(Action("FireMissile"), SDLK_j); }, true, 3, "J"},
        {"beast on F", [](PlayerSettings& s) { s.BindKey(Action("ToBeast"), SDLK_f); }, true, 5,
         "F  /  E"},
        {"MOVE 1 on 5 swaps with POWER 1",
         [](PlayerSettings& s) { s.BindKey(Action("Move1"), SDLK_5); }, true, 4,
         "5 2 3 4 / 1 6 7 8"},
        {"a power on the left stick",
         [](PlayerSettings& s) { s.BindButton(Action("Power2"), SDL_CONTROLLER_BUTTON_LEFTSTICK); },
         false, 4, "X Y LB RB (moves) / none L stick none none"},
        {"fire on the d-pad's up",
         [](PlayerSettings& s) {
             s.BindButton(Action("FireBullets"), SDL_CONTROLLER_BUTTON_DPAD_UP);
         },
         false, 1, "Left stick or A Pad left Pad down Pad right"},
        {"car on Y",
         [](PlayerSettings& s) { s.BindButton(Action("ToCar"), SDL_CONTROLLER_BUTTON_Y); }, false,
         5, "Back  /  Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.keyboard ? " keyboard" : " controller") + " row " +
                     std::to_string(c.row));
        SettingsStore store{std::filesystem::path()};
        Engine engine;
        engine.SetStore(&store);
        PlayerSettings& s = PlayerSettings::Of(engine);
        c.bind(s);
        const std::string column =
            c.keyboard ? ControlsCard::KeyboardColumn(s) : ControlsCard::ControllerColumn(s);
        EXPECT_EQ(Line(column, c.row), c.expected) << column;
        engine.SetStore(nullptr);
    }
}

}  // namespace
}  // namespace ss::test
