#pragma once
// The countdown as the player reads it: "MM:SS" from the level's Timer into a
// label, every frame after the Timer has counted. The Timer drives only its
// slider; this puts its minute and second texts on screen.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Text;
}  // namespace ss

namespace ss::game {

class Timer;

class CountdownText : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<CountdownText>& t);

    void LateUpdate() override;

    Ref<Timer> timer;
    Ref<ss::Text> label;
    // Shown while the countdown has not been started (level 1's story).
    std::string notStarted = "--:--";

  private:
    std::string shown_;  // reused, so a steady frame allocates nothing
};

}  // namespace ss::game
