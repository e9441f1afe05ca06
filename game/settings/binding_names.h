#pragma once
// What the player presses now for an action, named as the screen shows it:
// the key it is bound to ("Space", or "L" after a rebind), its controller
// button ("A", "none"), or the caption of the on-screen control a finger
// presses ("FIRE", "the stick"). Prompts and help cards ask here rather than
// spelling out the default keys, so a rebind shows everywhere at once.
#include <string>

namespace ss::game {

class PlayerSettings;

enum class BindingInput { Keyboard, Controller, Touch };

// `action` indexes PlayerSettings::Actions(); out of range reads "none".
std::string BoundName(const PlayerSettings& settings, int action, BindingInput input);

}  // namespace ss::game
