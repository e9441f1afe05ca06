#pragma once
// A form switch button (BEAST, CAR, and the drive canvas's ROBOT): a click
// calls GameManager.Transformation with the transition that fits the form the
// player is in now, so one BEAST button turns the robot into the beast and
// the beast back into the robot. There is no transition between the beast
// and the car, and a click during a switch or after the player's death does
// nothing: the half-made switch would leave two forms or none.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class FormButton : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<FormButton>& t);

    // The form this button is about: 1 the beast, 2 the car (the form
    // marker indices).
    int form = 1;

    // Bound to the button's click.
    void Switch();
    // The transition a click would start now, or -1 for none.
    int TransitionNow() const;
};

}  // namespace ss::game
