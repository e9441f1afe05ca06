#include "game/settings/binding_names.h"

#include "game/settings/player_settings.h"

namespace ss::game {

namespace {

// The on-screen controls are not rebound: each action's control keeps its
// caption, in the order of PlayerSettings::Actions(). The robot's move
// captions stand for the other forms' moves on the same buttons.
constexpr const char* kTouchNames[kActionCount] = {
    "the stick", "the stick", "the stick", "the stick", "FIRE",    "MISSILE", "STOMP", "KICK",
    "WHACK",     "CROUCH",    "POWER 1",   "POWER 2",   "POWER 3", "POWER 4", "BEAST", "CAR",
};

}  // namespace

std::string BoundName(const PlayerSettings& settings, int action, BindingInput input) {
    if (action < 0 || action >= kActionCount) return "none";
    switch (input) {
        case BindingInput::Keyboard:
            return PlayerSettings::KeyName(settings.Key(action));
        case BindingInput::Controller:
            return PlayerSettings::ButtonName(settings.Button(action));
        case BindingInput::Touch:
            return kTouchNames[action];
    }
    return "none";
}

}  // namespace ss::game
