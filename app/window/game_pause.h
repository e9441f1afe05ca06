#pragma once
// Pausing the game from outside it (the window lost focus, Escape with no
// control bound to it): the operation "Pause" of the game's in-level
// interface, the first live loaded object carrying a class registered as
// "UIManager". Scenes without one (menus) are left alone, and so is a game
// whose time is already stopped (paused, or showing a level's result).
namespace ss {
class Engine;
}

namespace ss::app {

// True when the game was paused now.
bool PauseGame(Engine& engine);

}  // namespace ss::app
