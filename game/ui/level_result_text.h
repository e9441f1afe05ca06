#pragma once
// What a result panel says when it opens: the level's points against its
// target, and why the level ended (the target reached, the robot destroyed,
// or the time run out). On the win and lose panels; it reads the level
// manager and the interface when its panel is shown and changes nothing.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
class Text;
}  // namespace ss

namespace ss::game {

class LevelResultText : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<LevelResultText>& t);

    void OnEnable() override;

    Ref<ss::Text> pointsText;
    Ref<ss::Text> reasonText;
    // Written before the points: "POINTS 120 / 150".
    std::string pointsCaption = "POINTS ";
    // The reason when the panel is the win panel.
    std::string wonReason;
    // The two ways to lose: health gone, or the countdown below 0.
    std::string destroyedReason;
    std::string timeUpReason;

    // The reason the panel shows now (also for scenarios and tests).
    std::string Reason() const;
    bool won = false;
};

}  // namespace ss::game
