#pragma once
// What a level fields: on a level object, it hands the level manager the
// level's enemy mix, how many of them are always active and where they
// spawn, and tells the traffic how many cars drive, when the level is
// switched on (before its first wave, 3 s later). The mix lists indices into
// the level manager's `enemies` templates; a kind listed twice is drawn
// twice as often, and the first enemy of the first wave is the first listed.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class LevelSetup : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<LevelSetup>& t);
    static std::string CheckContent(const LevelSetup& s);

    void OnEnable() override;
    // Switches off the civilians past the level's number, once the scene's
    // group of them is out (it is spawned after the level starts).
    void ThinCivilians();

    std::vector<int> enemyKinds;
    int alwaysActiveEnemies = 1;
    // The level's spawn points (children of this transform); empty keeps the
    // level manager's own.
    Ref<Transform> spawnPoints;
    int trafficCars = 0;
    // How many of the scene's civilians walk in this level; -1: all of them.
    int civilians = -1;

  private:
    // The level manager's whole template list, kept from the first start so
    // a second start draws from it again.
    std::vector<Ref<Transform>> allEnemies_;
};

}  // namespace ss::game
