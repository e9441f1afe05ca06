#pragma once
// An explosion that clears itself away 1.5 seconds after it appears.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class DestroyBlastEnemies : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<DestroyBlastEnemies>& t);

    void Start() override;
    // Ends the explosion at once (for the effect's own animation).
    void Destroy();
};

}  // namespace ss::game
