#pragma once
// The two numbers of one level, on the level's root object under Levels: how
// long its countdown runs and how many points win it.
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
};

}  // namespace ss::game
