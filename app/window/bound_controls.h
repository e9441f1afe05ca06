#pragma once
// Presses the on-screen controls that content marks with a KeyBinding, as a
// finger would: the key's down is the control's pointer down, its up the
// pointer up and, when the control is still there, a click. Each held key
// acts as a pointer of its own, so a key and a finger on the same button
// do not release each other. Escape presses its control only where a tap
// would reach it, so a result panel over the pause button keeps it.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace ss {
class Engine;
class GameObject;
}  // namespace ss

namespace ss::app {

class BoundControls {
  public:
    explicit BoundControls(Engine& engine) : engine_(engine) {}

    // The topmost live control on an overlay canvas whose KeyBinding names
    // `keyName`: the last one drawn, as a tap would reach it. Null if none.
    GameObject* Find(std::string_view keyName) const;

    // True when a bound control took the key.
    bool Press(SDL_Keycode key);
    // A modal overlay canvas (a full-screen ad) is live: keys belong to it.
    bool modalUp() const;
    // `click` false lets go without a click (the window lost focus).
    void Release(SDL_Keycode key, bool click);
    void ReleaseAll();
    bool holding(SDL_Keycode key) const;

  private:
    struct Held {
        SDL_Keycode key;
        Ref<GameObject> control;  // the bound object
        Ref<GameObject> pressed;  // what took the pointer down
        int pointerId;
    };

    Engine& engine_;
    std::vector<Held> held_;
};

// The pointer id a held key presses with.
int KeyPointerId(SDL_Keycode key);

}  // namespace ss::app
