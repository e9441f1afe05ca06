#pragma once
// Plays clips on sound sources and mixes them into one output. A source is
// what a script plays through (volume, pitch, loop, mute and its own clip);
// each sound it plays takes a voice from a fixed pool. With an SDL device
// open, the device's callback mixes and advances the voices; without one the
// mixer is silent and `Advance` moves the same play state on with the game's
// frames, so headless runs and tests see sounds start and end as a player
// would hear them.
//
// Every public call takes the mixer's lock: the callback runs on SDL's audio
// thread while scripts change sources on the main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/peak_limiter.h"

namespace ss {

class AudioDevice;
class Transform;

using ClipPtr = std::shared_ptr<const AudioClipData>;

// Handle of a source; reads as gone once the source is destroyed.
struct SoundSourceId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no source
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const SoundSourceId&, const SoundSourceId&) = default;
};

struct SoundSourceSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, 0..kMaxPitch; 2 plays an octave up in half the time
    bool loop = false;    // applies to Play, never to PlayOneShot
    bool mute = false;    // silences without stopping: the sound plays on unheard
    bool music = false;   // heard at the music volume instead of the effects volume
};

class Mixer {
  public:
    static constexpr int kSampleRate = AudioClipData::kSampleRate;
    static constexpr int kMaxVoices = 64;
    static constexpr float kMaxPitch = 3.0f;
    enum class Backend { Silent, Device };

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default output through SDL. Without one the mixer stays silent
    // and the log says why; play state keeps working either way.
    bool OpenDevice();
    void CloseDevice();
    Backend backend() const { return device_ ? Backend::Device : Backend::Silent; }

    SoundSourceId CreateSource();
    // Stops its sounds; the id and any copy of it then read as gone.
    void DestroySource(SoundSourceId id);
    bool Exists(SoundSourceId id) const;

    // Calls on a gone source do nothing and read defaults. Values that are not
    // finite are ignored; others are clamped to their range.
    void SetClip(SoundSourceId id, ClipPtr clip);  // a different clip stops Play's sound
    ClipPtr Clip(SoundSourceId id) const;
    void SetVolume(SoundSourceId id, float volume);
    void SetPitch(SoundSourceId id, float pitch);  // also bends sounds already playing
    void SetLoop(SoundSourceId id, bool loop);
    void SetMute(SoundSourceId id, bool mute);
    void SetMusic(SoundSourceId id, bool music);
    SoundSourceSettings Settings(SoundSourceId id) const;

    // Plays the source's clip from its start, restarting it if it plays.
    // False when the source is gone or has no clip.
    bool Play(SoundSourceId id);
    // Plays `clip` once on top of whatever the source plays, with the source's
    // volume (times `volumeScale`), pitch and mute.
    bool PlayOneShot(SoundSourceId id, ClipPtr clip, float volumeScale = 1.0f);
    // Ends every sound of the source, its one-shots included.
    void Stop(SoundSourceId id);
    // True while any sound of the source plays, muted or not.
    bool IsPlaying(SoundSourceId id) const;
    // Seconds into the clip of Play's sound (0 when it does not play).
    double Time(SoundSourceId id) const;

    // Silent back end: moves every voice on by `seconds` of real (unscaled)
    // time, as the device would have. With a device open this only releases
    // the clips of finished sounds, unless the frames lead. Call once per
    // frame on the main thread.
    void Advance(double seconds);
    // With `lead`, the frames move the play state (what plays, how far, when
    // it ends) even with a device open, and the device renders each sound
    // from a cursor of its own: the game then sees the same sounds start and
    // end as headless, whatever the device's timing, so a window run replays
    // headless. A sound the device is behind on ends with its frames.
    void LetFramesLead(bool lead);

    // Mixes the next frames into interleaved `out` (every channel gets the same
    // signal) and moves the voices on. The output never leaves -1..1.
    void Mix(std::span<float> out, int channels);
    void Mix(std::span<int16_t> out, int channels);

    // Stereo placement. A source given a position is panned by its direction
    // along the listener's right axis (equal power: the two gains' squares
    // add up to 1 wherever it is); a source without one, or any source while
    // there is no listener, plays in the middle at the same power. Mono
    // output is never panned.
    struct SourcePosition {
        SoundSourceId id;
        glm::vec3 position{0.0f};
    };
    void SetListener(glm::vec3 position, glm::vec3 right);
    void ClearListener();
    void SetPosition(SoundSourceId id, glm::vec3 position);
    // One lock for a frame's worth of moving sources.
    void SetPositions(std::span<const SourcePosition> positions);
    void ClearPosition(SoundSourceId id);
    // The source takes its position from `place` at each FollowTransforms
    // (null: it keeps the last one, or none). The transform must outlive the
    // source or be unset first; AudioSource destroys its source with itself.
    void SetFollow(SoundSourceId id, const Transform* place);
    // Main thread, once a frame: every following source reads its place.
    void FollowTransforms();
    // The source's left and right gains now.
    glm::vec2 Pan(SoundSourceId id) const;
    // Left and right gains of a sound at `source` heard at `listener` whose
    // right is `right`: straight left (1, 0), straight right (0, 1), ahead,
    // behind, above or on the listener (0.707, 0.707).
    static glm::vec2 PanGains(glm::vec3 listener, glm::vec3 right, glm::vec3 source);

    // Silent back end: while a sink is set, `Advance` mixes what a stereo
    // device would have played into it (appended, interleaved) instead of
    // only moving the voices on: a headless run can then be listened to and
    // measured. Null stops it. The sink must outlive the capture.
    void SetCapture(std::vector<float>* stereoSink);

    void SetMasterVolume(float volume);
    float MasterVolume() const;
    // The player's two volumes, 0..1 (clamped), under the master volume:
    // one for music sources, one for every other sound.
    void SetGroupVolumes(float effects, float music);
    float EffectsVolume() const;
    float MusicVolume() const;
    int ActiveVoices() const;

  private:
    struct Source {
        uint32_t generation = 1;
        bool alive = false;
        ClipPtr clip;
        SoundSourceSettings settings;
        bool positioned = false;
        glm::vec3 position{0.0f};
        const Transform* follow = nullptr;
    };
    struct Voice {
        bool active = false;
        bool main = false;  // Play's sound rather than a one-shot
        uint32_t source = 0;
        const float* samples = nullptr;
        size_t length = 0;
        double position = 0;  // in clip samples
        double heard = 0;     // the device's own cursor while the frames lead
        float volumeScale = 1.0f;
        float gain = 0.0f;  // current, eased towards the target to avoid clicks
        uint64_t serial = 0;
        // Released only on the main thread: the audio thread never frees a clip.
        ClipPtr keep;
    };
    static constexpr int kChunk = 512;

    Source* Find(SoundSourceId id);
    const Source* Find(SoundSourceId id) const;
    int MainVoice(uint32_t source) const;
    int TakeVoice();
    void StartVoice(int v, uint32_t source, ClipPtr clip, bool main, float volumeScale);
    float TargetGain(const Voice& v) const;
    bool Loops(const Voice& v) const;
    // Mixes into `left` and `right` (panned), or into `left` alone (mono,
    // unpanned) when `right` is null.
    void MixChunk(float* left, float* right, int frames);
    glm::vec2 PanLocked(const Source& s) const;
    void MixLocked(std::span<float> out, int channels);
    void MixHeard(Voice& v, glm::vec2 pan, float* left, float* right, int frames);

    mutable std::mutex mutex_;
    std::vector<Source> sources_;
    std::vector<uint32_t> freeSources_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<float, kChunk> scratch_{};
    std::array<float, kChunk> scratchRight_{};
    PeakLimiter limiter_{kSampleRate};
    bool hasListener_ = false;
    glm::vec3 listener_{0.0f};
    glm::vec3 listenerRight_{1.0f, 0.0f, 0.0f};
    uint64_t nextSerial_ = 1;
    std::vector<float>* capture_ = nullptr;
    double pendingFrames_ = 0;  // fraction of an output frame not yet advanced
    bool framesLead_ = false;
    float master_ = 1.0f;
    float effects_ = 1.0f;
    float music_ = 1.0f;
    // Last, so that it goes first: the callback must stop before the voices.
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace ss
