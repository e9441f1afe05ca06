#pragma once
// The level countdown: counts down every frame while running (frame time, so
// it halts while the game is paused or a result panel is shown), drives the
// time slider and ends the level as lost once the time has gone below 0.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Slider;
}  // namespace ss

namespace ss::game {

class Timer : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<Timer>& t);

    // Engine moments.
    void Update() override;

    // Starts or restarts the countdown at `from` seconds.
    void StartTimer(float from);

    float timeLeft = 1000.0f;
    bool stop = true;
    Ref<ss::Slider> timeSlider;
    float minutes = 0.0f;
    float seconds = 0.0f;
    std::string minuteText;
    std::string secondsText;
    float totalTime = 0.0f;
    bool callOnce = true;
};

}  // namespace ss::game
