#pragma once
// The follow camera kit: keeps its object behind and above a target
// transform, easing towards that place, and looks at the target. The forms
// give it their follow point (their child 0) when they take over.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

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

  private:
    glm::vec3 DesiredPosition(const Transform& t) const;
    Ref<Transform> target_;
};

}  // namespace ss
