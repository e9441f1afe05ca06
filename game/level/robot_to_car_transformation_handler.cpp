#include "game/level/robot_to_car_transformation_handler.h"

#include "engine/core/type_builder.h"

namespace ss::game {

void RobotToCarTransformationHandler::Reflect(ss::TypeBuilder<RobotToCarTransformationHandler>& t) {
    using H = RobotToCarTransformationHandler;
    t.Field("robotBody1", &H::robotBody1)
        .Required()
        .Field("robotBody2", &H::robotBody2)
        .Required()
        .Op("DisableRobot", &H::DisableRobot)
        .Op("EnableRobot", &H::EnableRobot);
}

void RobotToCarTransformationHandler::DisableRobot() {
    if (GameObject* b = robotBody1.get()) b->SetActive(false);
    if (GameObject* b = robotBody2.get()) b->SetActive(false);
}

void RobotToCarTransformationHandler::EnableRobot() {
    if (GameObject* b = robotBody1.get()) b->SetActive(true);
    if (GameObject* b = robotBody2.get()) b->SetActive(true);
}

}  // namespace ss::game
