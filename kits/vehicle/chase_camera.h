#pragma once
// The vehicle kit's camera rig: rides behind and above the car, swinging
// round after its heading with a lag (so a turn shows the car's flank for a
// moment) and pulling back a little with speed. It jumps into place when it
// is switched on, so a form switch never sweeps the camera across the city.
// Like the follow camera it keeps the level from coming between itself and
// the car (pulled in along the line to the car, eased back out) and keeps
// the view level (kits/camera/camera_clearance.h).
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "kits/camera/camera_clearance.h"

namespace ss {

template <class T>
class TypeBuilder;

class ChaseCamera : public Behaviour {
  public:
    static void Reflect(TypeBuilder<ChaseCamera>& t);

    void OnEnable() override;
    void LateUpdate() override;
    void SnapToTarget();

    Ref<Transform> target;
    float distance = 9.0f;
    float height = 3.5f;
    float lookHeight = 1.2f;
    // Extra distance per m/s of the target's speed, and its cap.
    float distancePerSpeed = 0.08f;
    float maxExtraDistance = 4.0f;
    // Easing rates, per second: of the heading and of the position.
    float turnSpeed = 3.0f;
    float followSpeed = 8.0f;
    // Radius kept clear of the level, and how quickly a pulled-in camera
    // goes back out, per second.
    float clearance = 0.5f;
    float easeOutSpeed = 3.0f;

    // The point on the car the camera keeps in sight.
    glm::vec3 Pivot() const;
    float pulledIn() const { return clearance_.pull(); }

  private:
    void Place(glm::vec3 at, float dt);

    CameraClearance clearance_;
    glm::vec3 eased_{0.0f};  // the eased place before the level counts
    float yaw_ = 0.0f;       // radians, the heading the rig is behind
    glm::vec3 lastTarget_{0.0f};
    float extra_ = 0.0f;
};

}  // namespace ss
