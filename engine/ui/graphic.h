#pragma once
// A drawn interface widget: a colour and the touch flag. Only graphics are
// hit by pointers; the event then goes to the handlers on the graphic's
// object or its ancestors (a button's image makes the button touchable).
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class Graphic : public Behaviour {
  public:
    static void Reflect(TypeBuilder<Graphic>& t);

    glm::vec4 color{1.0f};
    // The touch flag: false lets pointers pass through to what lies below.
    bool raycastTarget = true;

    // Drawn and touchable now: active, enabled, the flag set.
    bool isRaycastable() const { return raycastTarget && isActiveAndEnabled(); }

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace ss
