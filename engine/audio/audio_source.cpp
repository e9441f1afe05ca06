#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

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
        .Property("music", &AudioSource::music, &AudioSource::SetMusic)
        .Property("spatial", &AudioSource::spatial, &AudioSource::SetSpatial)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::playbackTime)
        .Property("lastPlayed", &AudioSource::lastPlayed)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("PlayOneShot",
            static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot))
        .Op("PlayOneShot", static_cast<void (AudioSource::*)(const std::string&, float)>(
                               &AudioSource::PlayOneShot));
}

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      mute_(o.mute_),
      music_(o.music_),
      spatial_(o.spatial_),
      playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
    Release();
}

void AudioSource::Release() {
    // Clearing both members afterwards makes a second call do nothing, as when the destructor
    // follows OnDestroy.
    if (auto mixer = mixer_.lock()) mixer->DestroySource(source_);
    mixer_.reset();
    source_ = {};
}

Mixer* AudioSource::Existing() const {
    if (!source_) return nullptr;
    // The mixer lives until the engine's last scene has gone; the lock only
    // guards a source torn down later than that.
    return mixer_.lock().get();
}

Mixer* AudioSource::Source() {
    if (Mixer* m = Existing()) return m;
    if (!attached() || gameObject().isTemplate() || !scene().live()) return nullptr;
    AudioSystem& audio = AudioSystem::Of(engine());
    mixer_ = audio.sharedMixer();
    Mixer& m = audio.mixer();
    source_ = m.CreateSource();
    m.SetVolume(source_, volume_);
    m.SetPitch(source_, pitch_);
    m.SetLoop(source_, loop_);
    m.SetMute(source_, mute_);
    m.SetMusic(source_, music_);
    if (spatial_ && !music_) m.SetFollow(source_, &transform());
    m.SetClip(source_, audio.Clip(clip_));
    return &m;
}

bool AudioSource::CanPlay() const {
    return attached() && enabled() && gameObject().activeInHierarchy() &&
           !gameObject().destroying();
}

void AudioSource::Awake() {
    Source();
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

// Positions are dropped, not paused: enabling again starts the clip over or, without playOnAwake,
// stays silent.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    Mixer* m = Source();
    if (!m) return;
    // Recorded even when the clip failed to load and the mixer then plays nothing.
    lastPlayed_ = clip_;
    m->Play(source_);
}

void AudioSource::PlayOneShot(const std::string& clipName) {
    PlayOneShot(clipName, 1.0f);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!CanPlay()) return;
    Mixer* m = Source();
    if (!m) return;
    lastPlayed_ = clipName;
    m->PlayOneShot(source_, AudioSystem::Of(engine()).Clip(clipName), volumeScale);
}

void AudioSource::Stop() {
    if (Mixer* m = Existing()) m->Stop(source_);
}

bool AudioSource::isPlaying() const {
    Mixer* m = Existing();
    return m && m->IsPlaying(source_);
}

float AudioSource::playbackTime() const {
    Mixer* m = Existing();
    return m ? static_cast<float>(m->Time(source_)) : 0.0f;
}

void AudioSource::SetClip(const std::string& name) {
    clip_ = name;
    // Unattached, there is no engine to ask, so the name waits until Source() looks it up.
    if (!attached()) return;
    // Content sets the clip while the scene loads: loading it now keeps the
    // first Play from waiting on a file, and reports a bad name at load.
    ClipPtr data = AudioSystem::Of(engine()).Clip(name);
    // A different clip, or null after a failed load, ends Play's sound; the same clip leaves it
    // running.
    if (Mixer* m = Existing()) m->SetClip(source_, std::move(data));
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (Mixer* mixer = Existing()) mixer->SetMute(source_, m);
}

void AudioSource::SetMusic(bool music) {
    music_ = music;
    if (Mixer* mixer = Existing()) {
        mixer->SetMusic(source_, music);
        if (music) mixer->ClearPosition(source_);
    }
}

void AudioSource::SetSpatial(bool spatial) {
    spatial_ = spatial;
    Mixer* m = Existing();
    if (!m) return;
    if (spatial_ && !music_)
        m->SetFollow(source_, &transform());
    else
        m->ClearPosition(source_);
}

void AudioSource::SetVolume(float v) {
    // Tested before the clamp, which would let NaN through.
    if (!std::isfinite(v)) return;
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (Mixer* m = Existing()) m->SetVolume(source_, volume_);
}

void AudioSource::SetPitch(float p) {
    if (!std::isfinite(p)) return;
    pitch_ = std::clamp(p, 0.0f, Mixer::kMaxPitch);
    if (Mixer* m = Existing()) m->SetPitch(source_, pitch_);
}

// Clearing it mid-play lets the current pass run to its end.
void AudioSource::SetLoop(bool l) {
    loop_ = l;
    if (Mixer* m = Existing()) m->SetLoop(source_, l);
}

}  // namespace ss
