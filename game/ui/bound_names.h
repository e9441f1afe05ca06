#pragma once
// What a prompt calls an action's key: the key it is bound to now on the
// keyboard ("Space", or "F" after a rebind), or, when a controller was the
// last thing played with, its controller button ("A"). Texts name actions
// as "{FireBullets}" (the action names of game/settings/player_settings.cpp)
// and get them filled in here.
#include <string>
#include <string_view>

namespace ss::game {

class PlayerSettings;

// The name of what does `action` now; empty for an unknown action.
std::string BoundName(const PlayerSettings& settings, std::string_view action, bool controller);

// `text` with every "{Action}" replaced by BoundName; written into `out`
// (cleared first, its storage reused).
void FillBoundNames(std::string_view text, const PlayerSettings& settings, bool controller,
                    std::string& out);

// The first "{...}" in `text` that names no action, as "{Name}"; empty when
// every one does (a content check).
std::string UnknownBoundName(std::string_view text);

}  // namespace ss::game
