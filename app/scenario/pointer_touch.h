#pragma once
// A finger on an interface widget, sent the way a scenario line or the
// autopilot sends it: the pointer operations go to every component on the
// object that has them (a held drive button is a Button and the
// VirtualButton it holds).
#include <string>

namespace ss {
class Engine;
class GameObject;
}  // namespace ss

namespace ss::app {

enum class Touch { Press, Hold, Release };

// False with the reason in `problem` when the object is inactive or has
// nothing that takes a pointer.
bool TouchObject(GameObject& g, Touch touch, std::string& problem);

// A finger put down and lifted at the centre of the object's box on the
// screen, through the interface's pointer dispatch like a real touch: what
// is drawn on top there (an ad, a panel) takes it, not necessarily `g`.
// False when `g` is inactive or has no box on an overlay canvas.
bool TapOnScreen(GameObject& g, Engine& engine, std::string& problem);

}  // namespace ss::app
