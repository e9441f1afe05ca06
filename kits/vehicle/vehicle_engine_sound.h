#pragma once
// The car's engine as the player hears it: a looping engine clip on `source`
// whose pitch climbs with the car's speed and jumps a little with the
// throttle (a revving engine), and whose volume rises as it works. Pitch and
// volume ease towards their aim, so a sudden throttle rises in a fraction of
// a second rather than in one frame. Quiet while the car is not driven
// (its object inactive: no frames, and the source stops with it).
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace ss {

template <class T>
class TypeBuilder;
class AudioSource;
class VehicleController;

class VehicleEngineSound : public Behaviour {
  public:
    static void Reflect(TypeBuilder<VehicleEngineSound>& t);
    static std::string CheckContent(const VehicleEngineSound& s);

    void OnEnable() override;
    void Update() override;

    Ref<VehicleController> vehicle;
    Ref<AudioSource> source;
    // Pitch at a standstill, at `topSpeed` m/s, and added at full throttle.
    float idlePitch = 0.7f;
    float topPitch = 2.2f;
    float throttlePitch = 0.3f;
    float topSpeed = 42.0f;
    // Volume idling and working hard.
    float idleVolume = 0.35f;
    float fullVolume = 0.8f;
    // How fast pitch and volume follow, per second (the share of the gap
    // closed in a second is 1 - e^-response).
    float response = 6.0f;

    // The aim for a speed (m/s, either way) and a throttle (0..1).
    float PitchFor(float speed, float throttle) const;
    float VolumeFor(float speed, float throttle) const;

  private:
    float pitch_ = 0.0f;
    float volume_ = 0.0f;
};

}  // namespace ss
