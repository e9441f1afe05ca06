#pragma once
// A sound source on a game object. Scripts play its clip, play other clips
// once on top, stop it, and mute it while paused (muted sounds play on
// unheard, so resuming picks up where the sound would be). Deactivating or
// disabling the source stops its sounds; a source that is not active and
// enabled plays nothing. Clips are named ("shot"; see AudioSystem::Clip).
#include <memory>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/behaviour.h"

namespace ss {

template <class T>
class TypeBuilder;

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    // A copy (a spawned template) keeps the settings and gets a mixer source
    // of its own.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    static void Reflect(TypeBuilder<AudioSource>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Plays `clip` from its start (restarting it).
    void Play();
    // Plays `clipName` once with this source's volume, pitch and mute, over
    // whatever the source already plays.
    void PlayOneShot(const std::string& clipName);
    void PlayOneShot(const std::string& clipName, float volumeScale);
    // Ends Play's sound and the one-shots.
    void Stop();
    // True while any of its sounds plays, muted or not.
    bool isPlaying() const;
    // Seconds into Play's clip (0 when it does not play).
    float playbackTime() const;

    const std::string& clip() const { return clip_; }
    void SetClip(const std::string& name);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Volume 0..1 and pitch 0..3 read back as the mixer uses them (clamped;
    // values that are not finite are ignored).
    // A music source is heard at the player's music volume, any other at
    // the effects volume.
    bool music() const { return music_; }
    // A spatial source (the default) is panned by where its object stands;
    // interface, manager and music sources are not (music never is).
    bool spatial() const { return spatial_; }
    void SetSpatial(bool spatial);
    void SetMusic(bool music);
    float volume() const { return volume_; }
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Plays `clip` whenever the source becomes active and enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Name of the last clip played on this source (Play or PlayOneShot):
    // tests and the scenario runner read which sound a script chose.
    const std::string& lastPlayed() const { return lastPlayed_; }
    // The mixer's handle of this source (empty until it first plays or wakes).
    SoundSourceId mixerSource() const { return source_; }

  private:
    // The mixer source, made on first need once the object is in a live
    // scene, so a sibling script may play in its own Awake.
    Mixer* Source();
    Mixer* Existing() const;
    void Release();
    bool CanPlay() const;

    std::string clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool music_ = false;
    bool spatial_ = true;
    bool playOnAwake_ = false;
    std::string lastPlayed_;
    std::weak_ptr<Mixer> mixer_;
    SoundSourceId source_;
};

}  // namespace ss
