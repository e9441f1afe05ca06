#pragma once
// Fades an interface object and everything below it: each drawn colour's
// alpha is multiplied by `alpha` (and by that of any faded ancestor). Lets a
// player see through the on-screen controls without scripts that tint them
// losing their own colours. Pointers still reach what it fades.
#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class UiOpacity : public Behaviour {
  public:
    static void Reflect(TypeBuilder<UiOpacity>& t);

    float alpha = 1.0f;  // 0..1; values outside are clamped when drawn
};

}  // namespace ss
