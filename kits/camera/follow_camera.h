#pragma once
// The follow camera kit: keeps its object behind and above a target
// transform, easing towards that place, and looks at the target. The forms
// give it their follow point (their child 0) when they take over.
//
// The target is also the figure's point the camera keeps in sight: the
// level never stands between them (CameraClearance pulls the camera in along
// that line and eases it back out). The view stays level: world up is up,
// whatever shakes or swings the camera.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "kits/camera/camera_clearance.h"

namespace ss {

template <class T>
class TypeBuilder;

class FollowCamera : public Behaviour {
  public:
    static void Reflect(TypeBuilder<FollowCamera>& t);

    void LateUpdate() override;

    Transform* target() const { return target_.get(); }
    void SetTarget(Transform* target) { target_ = target; }
    // Jumps to the place behind the target at once (after a teleport).
    void SnapToTarget();

    // Behind and above the target, in the target's own frame.
    float distance = 12.0f;
    float height = 6.0f;
    // How quickly the camera closes the gap, per second; 0 or less snaps.
    float followSpeed = 6.0f;
    // Point looked at, above the target's origin.
    float lookHeight = 2.0f;
    // Radius kept clear of the level around the camera, and how quickly a
    // camera pulled in by a building goes back out, per second.
    float clearance = 0.5f;
    float easeOutSpeed = 3.0f;

    // Metres the camera stands nearer the target than it wants, because the
    // level is in the way (tests and the runner read it).
    float pulledIn() const { return clearance_.pull(); }

  private:
    glm::vec3 DesiredPosition(const Transform& t) const;
    void Place(const Transform& t, float dt);

    Ref<Transform> target_;
    CameraClearance clearance_;
    // The eased place before the level is taken into account, and where the
    // camera was put last: anything that moved it since (a shake) carries
    // into the easing as before.
    glm::vec3 eased_{0.0f};
    glm::vec3 placed_{0.0f};
    bool placedOnce_ = false;
};

}  // namespace ss
