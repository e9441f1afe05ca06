#pragma once
// The robot's missile pair: while the virtual button "FireMissile" is held
// (the K key, a pad's B or left trigger, an on-screen missile button) it
// launches one `missile` from each muzzle, with a launch flash at each, at
// most once every `reloadTime` seconds of game time. The missiles fly and
// strike on their own (MissileMover); the muzzles are the guns', so the
// missiles follow the guns' aim, led for the missiles' own `leadSpeed` when
// `aim` is set. It sits on the robot, so it stops with the form.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {
template <class T>
class TypeBuilder;
}

namespace ss::game {

class AimAssist;

class MissileLauncher : public ss::Behaviour {
  public:
    static void Reflect(ss::TypeBuilder<MissileLauncher>& t);

    void Update() override;
    // One pair now, whatever the reload.
    void Launch();

    ss::Ref<ss::GameObject> missile;
    ss::Ref<ss::GameObject> missileEffect;
    std::vector<ss::Ref<ss::Transform>> muzzles;
    ss::Ref<AimAssist> aim;
    float leadSpeed = 60.0f;
    std::string buttonName = "FireMissile";
    float reloadTime = 1.0f;

    // Game-clock time from which the next pair may leave.
    double nextFireTime = 0.0;
};

}  // namespace ss::game
