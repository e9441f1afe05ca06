// What a prompt calls each action's key: the key bound now, the controller
// button when a pad played last, and texts filled with them.
#include "game/ui/bound_names.h"

#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/store/settings_store.h"
#include "game/settings/player_settings.h"

namespace ss::game {
namespace {

struct Fixture {
    SettingsStore store{std::filesystem::path()};
    Engine engine;
    Fixture() { engine.SetStore(&store); }
    ~Fixture() { engine.SetStore(nullptr); }
    PlayerSettings& settings() { return PlayerSettings::Of(engine); }
};

TEST(BoundNames, TextsNameTheKeyOrButtonBoundNow) {
    struct Case {
        const char* text;
        bool controller;
        const char* expected;
    };
    const Case cases[] = {
        {"hold FIRE ({FireBullets})", false, "hold FIRE (Space)"},
        {"hold FIRE ({FireBullets})", true, "hold FIRE (A)"},
        {"{FireMissile}/{ToBeast}/{ToCar}", false, "K/Q/E"},
        {"{FireMissile}/{ToBeast}/{ToCar}", true, "B/Back/R stick"},
        // A pad walks on its stick; the powers have no button and stay on keys.
        {"walk ({MoveForward}), back ({MoveBack})", true, "walk (left stick), back (left stick)"},
        {"walk ({MoveForward}), back ({MoveBack})", false, "walk (W), back (S)"},
        {"POWER 1 ({Power1})", true, "POWER 1 (5)"},
        // Nothing to fill, a name that is no action, a brace left open.
        {"no keys here", false, "no keys here"},
        {"a {Jump} b", false, "a  b"},
        {"open {FireBullets", false, "open {FireBullets"},
        {"{FireBullets}", false, "Space"},
    };
    Fixture f;
    std::string out = "left over";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.controller ? " (controller)" : ""));
        FillBoundNames(c.text, f.settings(), c.controller, out);
        EXPECT_EQ(out, c.expected);
    }
    // Rebound: FIRE on F and the missile on the pad's Y.
    f.settings().BindKey(*PlayerSettings::ActionNamed("FireBullets"), SDLK_f);
    f.settings().BindButton(*PlayerSettings::ActionNamed("FireMissile"), SDL_CONTROLLER_BUTTON_Y);
    FillBoundNames("{FireBullets} {FireMissile}", f.settings(), false, out);
    EXPECT_EQ(out, "F K");
    FillBoundNames("{FireBullets} {FireMissile}", f.settings(), true, out);
    EXPECT_EQ(out, "A Y");
}

TEST(BoundNames, ContentChecksFindTheNameThatIsNoAction) {
    EXPECT_EQ(UnknownBoundName("FIRE ({FireBullets}) and MISSILE ({FireMissile})"), "");
    EXPECT_EQ(UnknownBoundName("FIRE ({FireBullets}) and {Fire Missile}"), "{Fire Missile}");
    EXPECT_EQ(UnknownBoundName("FIRE ({FireBullets"), "{FireBullets");
    EXPECT_EQ(UnknownBoundName(""), "");
}

}  // namespace
}  // namespace ss::game
