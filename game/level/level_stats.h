#pragma once
// The numbers of one level, on the level's root object under Levels: how
// long its countdown runs, how many points win it, and what share of each
// hit the player takes there. The share lets a level be eased without any
// enemy firing weaker than it does everywhere else (docs/levels.md).
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class LevelStats : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<LevelStats>& t);

    float time = 0.0f;
    int pointsToWin = 0;
    float damageTaken = 1.0f;
};

}  // namespace ss::game
