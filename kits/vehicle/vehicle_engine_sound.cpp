#include "kits/vehicle/vehicle_engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/type_builder.h"
#include "engine/time/time.h"
#include "kits/vehicle/vehicle_controller.h"

namespace ss {

void VehicleEngineSound::Reflect(TypeBuilder<VehicleEngineSound>& t) {
    t.Field("vehicle", &VehicleEngineSound::vehicle)
        .Required()
        .Field("source", &VehicleEngineSound::source)
        .Required()
        .Field("idlePitch", &VehicleEngineSound::idlePitch)
        .Field("topPitch", &VehicleEngineSound::topPitch)
        .Field("throttlePitch", &VehicleEngineSound::throttlePitch)
        .Field("topSpeed", &VehicleEngineSound::topSpeed)
        .Field("idleVolume", &VehicleEngineSound::idleVolume)
        .Field("fullVolume", &VehicleEngineSound::fullVolume)
        .Field("response", &VehicleEngineSound::response)
        .ContentCheck(&VehicleEngineSound::CheckContent);
}

std::string VehicleEngineSound::CheckContent(const VehicleEngineSound& s) {
    if (!(s.topSpeed > 0.0f)) return "topSpeed must be above 0";
    if (!(s.response > 0.0f)) return "response must be above 0";
    return {};
}

float VehicleEngineSound::PitchFor(float speed, float throttle) const {
    const float share = std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f);
    return idlePitch + (topPitch - idlePitch) * share +
           throttlePitch * std::clamp(throttle, 0.0f, 1.0f);
}

float VehicleEngineSound::VolumeFor(float speed, float throttle) const {
    const float share = std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f);
    const float work = std::max(share, std::clamp(throttle, 0.0f, 1.0f));
    return idleVolume + (fullVolume - idleVolume) * work;
}

void VehicleEngineSound::OnEnable() {
    // The engine starts at idle, not eased up from silence.
    pitch_ = idlePitch;
    volume_ = idleVolume;
    if (AudioSource* s = source.get()) {
        s->SetPitch(pitch_);
        s->SetVolume(volume_);
    }
}

void VehicleEngineSound::Update() {
    VehicleController* car = vehicle.get();
    AudioSource* s = source.get();
    if (!car || !s) return;
    const float speed = car->speed();
    const float throttle = car->throttle();
    const float k = 1.0f - std::exp(-response * time().deltaTime);
    pitch_ += (PitchFor(speed, throttle) - pitch_) * k;
    volume_ += (VolumeFor(speed, throttle) - volume_) * k;
    s->SetPitch(pitch_);
    s->SetVolume(volume_);
}

}  // namespace ss
