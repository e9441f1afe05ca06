#pragma once
// A persistent loader: when its scene starts it records its object in `env`,
// keeps that object alive across scene loads and, 3 seconds later, loads
// "GamePlay" at once. The object lives on inside "GamePlay" and later scenes.
// It must be a root object (keeping an object alive keeps its whole tree).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class DonotDestroy : public Behaviour {
  public:
    static void Reflect(TypeBuilder<DonotDestroy>& t);

    void Start() override;
    void LoadScene();

    // A handle, so it reads empty once the recorded object is gone.
    static Ref<GameObject> env;
};

}  // namespace ss::game
