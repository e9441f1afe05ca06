#pragma once
// Sizes and fades one group of on-screen controls (the joystick, the fire
// buttons, the powers, the form buttons) as the player set them: the
// group's scale about its pivot, which sits in its corner, and the alpha of
// its UiOpacity. Applied when the group wakes and whenever a setting moves.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class ControlsLook : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<ControlsLook>& t);

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Apply();
    uint32_t applied_ = 0;
};

}  // namespace ss::game
