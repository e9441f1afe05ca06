#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/type_builder.h"
#include "engine/scene/engine.h"

namespace ss {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("lastPlayed", &AudioSource::lastPlayed)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("PlayOneShot",
            static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot));
}

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      mute_(o.mute_),
      playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
    if (source_ && attached()) mixer().DestroySource(source_);
}

Mixer& AudioSource::mixer() const {
    return engine().audio().mixer();
}

void AudioSource::Awake() {
    source_ = mixer().CreateSource();
    Apply();
    if (!clip_.empty()) mixer().SetClip(source_, engine().audio().Clip(clip_));
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (source_) mixer().DestroySource(source_);
    source_ = {};
}

void AudioSource::Apply() {
    if (!source_) return;
    mixer().SetVolume(source_, volume_);
    mixer().SetPitch(source_, pitch_);
    mixer().SetLoop(source_, loop_);
    mixer().SetMute(source_, mute_);
}

void AudioSource::Play() {
    if (!source_) return;
    lastPlayed_ = clip_;
    mixer().Play(source_);
}

void AudioSource::PlayOneShot(const std::string& clipName) {
    PlayOneShot(clipName, 1.0f);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!source_) return;
    lastPlayed_ = clipName;
    mixer().PlayOneShot(source_, engine().audio().Clip(clipName), volumeScale);
}

void AudioSource::Stop() {
    if (source_) mixer().Stop(source_);
}

bool AudioSource::isPlaying() const {
    return source_ && mixer().IsPlaying(source_);
}

void AudioSource::SetClip(const std::string& name) {
    clip_ = name;
    if (source_) mixer().SetClip(source_, engine().audio().Clip(name));
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    Apply();
}
void AudioSource::SetVolume(float v) {
    volume_ = v;
    Apply();
}
void AudioSource::SetPitch(float p) {
    pitch_ = p;
    Apply();
}
void AudioSource::SetLoop(bool l) {
    loop_ = l;
    Apply();
}

}  // namespace ss
