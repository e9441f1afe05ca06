#pragma once
// The robot's gun aim. The camera sits behind the robot and looks past it,
// so the middle of the screen is the robot's heading: every frame the aim
// picks, among the live aim targets within `range`, the one nearest that
// line (the smallest turn from the heading, at most `coneAngle` degrees;
// the nearer one on a tie) and points every muzzle at its aim point, so
// shots meet a low tank, a tall robot or a soldier alike. A walking target
// is led: the point is where it will be when a shot of `shotSpeed` gets
// there, from its motion over the last frame (a robot shooter crosses a
// whole body width while a bullet covers 60 m). With nothing in
// the cone the muzzles point level along the heading (`aimPoint` then
// reads `restDistance` ahead of the guns).
//
// It runs after the frame's moves (late step), and volleys spawn their
// shots with the muzzles' rotations, so the next volley flies the new line.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}  // namespace ss

namespace ss::game {

class AimTarget;

class AimAssist : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<AimAssist>& t);

    void LateUpdate() override;
    // Picks the target and turns the muzzles now.
    void Aim();
    // Points the muzzles at the locked-on target led for shots of `speed`
    // (the missiles are slower than the bullets); nothing when none is
    // locked on.
    void PointMuzzles(float speed);

    std::vector<ss::Ref<ss::Transform>> muzzles;
    float range = 70.0f;
    float coneAngle = 12.0f;
    float restDistance = 30.0f;
    // Half the gap between the two guns' lines where they reach a target:
    // wider than a shot, narrower than a foot soldier.
    float spread = 0.35f;
    // Metres per second of the gun's bullets, for leading a moving target.
    float shotSpeed = 80.0f;

    // The enemy aimed at, empty when none is in the cone; and the point the
    // muzzles look at.
    ss::Ref<ss::GameObject> lockedOn;
    glm::vec3 aimPoint{0.0f};
    // The locked-on target's motion, metres per second, and where its aim
    // point was last frame.
    glm::vec3 targetVelocity{0.0f};
    glm::vec3 lastTargetPoint{0.0f};

  private:
    AimTarget* Pick(glm::vec3 heading) const;
    glm::vec3 MuzzleMiddle() const;
};

}  // namespace ss::game
