#pragma once
// A finger on an interface widget, sent the way a scenario line or the
// autopilot sends it: the pointer operations go to every component on the
// object that has them (a held drive button is a Button and the
// VirtualButton it holds).
#include <string>

namespace ss {
class GameObject;
}

namespace ss::app {

enum class Touch { Press, Hold, Release };

// False with the reason in `problem` when the object is inactive or has
// nothing that takes a pointer.
bool TouchObject(GameObject& g, Touch touch, std::string& problem);

}  // namespace ss::app
