#pragma once
// On the robot/car transformation object: its clips hide the robot's two
// body parts as the car shell closes over them and show them again as the
// shell opens. Only the clips' events call it.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class RobotToCarTransformationHandler : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<RobotToCarTransformationHandler>& t);

    void DisableRobot();
    void EnableRobot();

    Ref<GameObject> robotBody1;
    Ref<GameObject> robotBody2;
};

}  // namespace ss::game
