#pragma once
// Slides its object along its own x axis at a constant pace (a scenery
// mover: a crane trolley, a conveyor crate).
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class NewBehaviourScript : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<NewBehaviourScript>& t);
    void Update() override;

    // Units per second along the object's own x axis.
    float speed = 0.0f;
};

}  // namespace ss::game
