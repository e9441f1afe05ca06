#pragma once
// Which beast fills the level manager's beast slot in this level: on a
// level object, it hands the level manager its beast form and the interface
// the beast's control set when the level is switched on, before the player
// can transform. Levels without one keep the scene's default beast.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class LevelBeast : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<LevelBeast>& t);

    void OnEnable() override;

    // The beast form object (named "Rhino") and its control set.
    Ref<GameObject> beast;
    Ref<GameObject> controls;
};

}  // namespace ss::game
