#pragma once
// Carried by every spawnable enemy: the index of the spawn point the level
// manager placed it at, so that a killed enemy is replaced at the same point.
// 0 also means "not placed by the spawner" (the first wave never uses 0).
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class SpawnLocation : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<SpawnLocation>& t);

    void SetIndex(int index) { spawnIndex = index; }
    int GetIndex() const { return spawnIndex; }

    int spawnIndex = 0;
};

}  // namespace ss::game
