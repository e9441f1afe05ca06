#pragma once
// Pausing the game from outside it (the window lost focus, Escape with no
// control bound to it): the operation "Pause" of the game's in-level
// interface, the first live loaded object carrying a class registered as
// "UIManager". Scenes without one (menus) are left alone.
namespace ss {
class Engine;
}

namespace ss::app {

// True when a UIManager was found and paused.
bool PauseGame(Engine& engine);

}  // namespace ss::app
