#include "game/ui/controls_card.h"

#include <initializer_list>
#include <string_view>

#include "engine/core/type_builder.h"
#include "engine/ui/text.h"
#include "game/settings/binding_names.h"
#include "game/settings/player_settings.h"

namespace ss::game {

namespace {

int Action(std::string_view name) {
    return PlayerSettings::ActionNamed(name).value_or(-1);
}

std::string Names(const PlayerSettings& s, std::initializer_list<const char*> actions,
                  BindingInput input, const char* between) {
    std::string out;
    for (const char* a : actions) {
        if (!out.empty()) out += between;
        out += BoundName(s, Action(a), input);
    }
    return out;
}

// A fixed second key (the arrows, J) still does its job unless the player
// gave it to another action.
bool KeyFree(const PlayerSettings& s, SDL_Keycode key) {
    for (int i = 0; i < kActionCount; ++i)
        if (s.Key(i) == key) return false;
    return true;
}

bool ButtonsAtDefaults(const PlayerSettings& s, std::initializer_list<const char*> actions) {
    for (const char* a : actions) {
        const int i = Action(a);
        if (i < 0 || s.Button(i) != PlayerSettings::Actions()[i].button) return false;
    }
    return true;
}

// "X or right trigger", or just the trigger when the button was given away.
std::string OrTrigger(const PlayerSettings& s, const char* action, const char* trigger) {
    const int i = Action(action);
    if (i < 0 || s.Button(i) < 0) return trigger;
    return BoundName(s, i, BindingInput::Controller) + " or " + trigger;
}

constexpr std::initializer_list<const char*> kWalk = {"MoveForward", "MoveLeft", "MoveBack",
                                                      "MoveRight"};

}  // namespace

void ControlsCard::Reflect(ss::TypeBuilder<ControlsCard>& t) {
    t.Field("keyboardText", &ControlsCard::keyboardText)
        .Field("controllerText", &ControlsCard::controllerText);
}

std::string ControlsCard::KeyboardColumn(const PlayerSettings& s) {
    std::string move = Names(s, kWalk, BindingInput::Keyboard, " ");
    if (KeyFree(s, SDLK_UP) && KeyFree(s, SDLK_DOWN) && KeyFree(s, SDLK_LEFT) &&
        KeyFree(s, SDLK_RIGHT))
        move += " or arrows";
    std::string fire = BoundName(s, Action("FireBullets"), BindingInput::Keyboard);
    if (KeyFree(s, SDLK_j)) fire += " or J";
    return "KEYBOARD\n" + move + "\n" + fire + "\n" +
           BoundName(s, Action("FireMissile"), BindingInput::Keyboard) + "\n" +
           Names(s, {"Move1", "Move2", "Move3", "Move4"}, BindingInput::Keyboard, " ") + " / " +
           Names(s, {"Power1", "Power2", "Power3", "Power4"}, BindingInput::Keyboard, " ") + "\n" +
           Names(s, {"ToBeast", "ToCar"}, BindingInput::Keyboard, "  /  ") +
           "\nEsc\nF11 or Alt+Enter";
}

std::string ControlsCard::ControllerColumn(const PlayerSettings& s) {
    const std::string move =
        ButtonsAtDefaults(s, kWalk)
            ? std::string("Left stick or d-pad")
            : "Left stick or " + Names(s, kWalk, BindingInput::Controller, " ");
    std::string moves =
        Names(s, {"Move1", "Move2", "Move3", "Move4"}, BindingInput::Controller, " ") + " (moves)";
    // The powers have no button until the player gives them one.
    bool anyPower = false;
    for (const char* p : {"Power1", "Power2", "Power3", "Power4"})
        anyPower = anyPower || s.Button(Action(p)) >= 0;
    if (anyPower)
        moves += " / " +
                 Names(s, {"Power1", "Power2", "Power3", "Power4"}, BindingInput::Controller, " ");
    return "CONTROLLER\n" + move + "\n" + OrTrigger(s, "FireBullets", "right trigger") + "\n" +
           OrTrigger(s, "FireMissile", "left trigger") + "\n" + moves + "\n" +
           Names(s, {"ToBeast", "ToCar"}, BindingInput::Controller, "  /  ") + "\nStart\n";
}

void ControlsCard::Write() {
    const PlayerSettings& s = PlayerSettings::Of(engine());
    shown_ = s.version();
    if (ss::Text* k = keyboardText.get()) k->text = KeyboardColumn(s);
    if (ss::Text* c = controllerText.get()) c->text = ControllerColumn(s);
}

void ControlsCard::OnEnable() {
    Write();
}

void ControlsCard::Update() {
    if (PlayerSettings::Of(engine()).version() != shown_) Write();
}

}  // namespace ss::game
