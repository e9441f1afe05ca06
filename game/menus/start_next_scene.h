#pragma once
// The timed splash: when its scene starts it sets the game's frame rate and,
// after `mPlaySceneInSeconds` of game time, loads the scene at build position
// `mNextScene` at once.
#include "engine/core/behaviour.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class StartNextScene : public Behaviour {
  public:
    static void Reflect(TypeBuilder<StartNextScene>& t);

    void Start() override;
    Routine PlayScene();

    int mNextScene = 1;
    float mPlaySceneInSeconds = 6.0f;
};

}  // namespace ss::game
