#pragma once
// The patrol points a walking enemy cycles through. The robot shooter fills
// it from the level's spawn points when the scene starts.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class WayPoints : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<WayPoints>& t);

    std::vector<ss::Ref<ss::Transform>> wP;
};

}  // namespace ss::game
