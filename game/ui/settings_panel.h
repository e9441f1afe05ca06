#pragma once
// The settings screen, opened from the main menu and from the pause panel
// over whatever shows: Open shows it, Close (its BACK button, or Escape)
// hides it and drops a key request still waiting. Every change is stored and
// applied as it is made, so there is nothing to confirm.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class SettingsPanel : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<SettingsPanel>& t);

    void OnDisable() override;

    void Open();
    void Close();
    void ResetBindings();
};

}  // namespace ss::game
