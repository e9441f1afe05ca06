#pragma once
// A sound source on a game object. Scripts play its clip, play other clips
// once on top, stop it, and mute it while paused (muted sounds play on
// unheard, so resuming picks up where the sound would be).
#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    static void Reflect(TypeBuilder<AudioSource>& t);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    // Plays `clipName` once with this source's volume, pitch and mute.
    void PlayOneShot(const std::string& clipName);
    void PlayOneShot(const std::string& clipName, float volumeScale);
    void Stop();
    bool isPlaying() const;

    const std::string& clip() const { return clip_; }
    void SetClip(const std::string& name);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Name of the last clip played on this source (Play or PlayOneShot):
    // tests and the scenario runner read which sound a script chose.
    const std::string& lastPlayed() const { return lastPlayed_; }

  private:
    void Apply();
    Mixer& mixer() const;
    std::string clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    std::string lastPlayed_;
    SoundSourceId source_;
};

}  // namespace ss
