#pragma once
// The settings screen: one for the whole run, made with the main menu and
// kept alive across loads, on a canvas of its own drawn over every scene's
// interface (and under the ads). A second copy, from the menu loaded again,
// removes itself. The main menu's and the pause panel's SETTINGS buttons
// reach it through OpenSettings.
//
// Open shows its screen; Close (its BACK button, or Escape) hides it and
// drops a key request still waiting. Every change is stored and applied as
// it is made, so there is nothing to confirm.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Engine;
class GameObject;
}  // namespace ss

namespace ss::game {

class SettingsPanel : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<SettingsPanel>& t);

    // The kept screen, or null before the main menu made one.
    static SettingsPanel* Kept(ss::Engine& engine);

    void Awake() override;

    Ref<ss::GameObject> screen;

    void Open();
    void Close();
    void ResetBindings();
    bool isOpen() const;
};

// On a SETTINGS button: a click opens the kept settings screen.
class OpenSettings : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<OpenSettings>& t);
    void Open();
};

}  // namespace ss::game
