#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace ss {
namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

// Per-sample easing of a voice's gain: about 3 ms to settle at 44.1 kHz.
constexpr float kGainEase = 1.0f / 128.0f;

}  // namespace

Mixer::Mixer() {
    sources_.reserve(256);
    freeSources_.reserve(256);
}

Mixer::~Mixer() {
    CloseDevice();
}

bool Mixer::OpenDevice() {
    if (device_) return true;
    std::string error;
    // Not under the lock: the device's thread starts mixing (and locking) at once.
    std::unique_ptr<AudioDevice> device = AudioDevice::Open(*this, error);
    if (!device) {
        log::Info("Sound: no audio device (" + error + "); sounds run silently");
        return false;
    }
    device_ = std::move(device);
    return true;
}

// Must run without mutex_: closing waits for the callback, which may itself be waiting for that
// lock.
void Mixer::CloseDevice() {
    device_.reset();
}

// The pointer is good until sources_ grows, so use it under the same lock. The generation tells
// owners of a reused slot apart: once slot 3 is destroyed its generation goes from 1 to 2, and id
// {3, 1} no longer matches.
Mixer::Source* Mixer::Find(SoundSourceId id) {
    if (!id || id.index >= sources_.size()) return nullptr;
    Source& s = sources_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const Mixer::Source* Mixer::Find(SoundSourceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

SoundSourceId Mixer::CreateSource() {
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!freeSources_.empty()) {
        index = freeSources_.back();
        freeSources_.pop_back();
    } else {
        index = static_cast<uint32_t>(sources_.size());
        sources_.emplace_back();
    }
    Source& s = sources_[index];
    s.alive = true;
    s.settings = {};
    s.positioned = false;
    s.follow = nullptr;
    return {index, s.generation};
}

void Mixer::DestroySource(SoundSourceId id) {
    ClipPtr released;
    {
        std::lock_guard lock(mutex_);
        Source* s = Find(id);
        if (!s) return;
        for (Voice& v : voices_) {
            if (v.active && v.source == id.index) v.active = false;
        }
        released = std::move(s->clip);
        s->alive = false;
        s->follow = nullptr;
        // Skip 0 on wrap-around: it means "no source".
        if (++s->generation == 0) s->generation = 1;
        freeSources_.push_back(id.index);
    }
}

bool Mixer::Exists(SoundSourceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

void Mixer::SetClip(SoundSourceId id, ClipPtr clip) {
    ClipPtr released;
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s || s->clip == clip) return;
    // One-shots play on, since their voices hold their own clips.
    if (int v = MainVoice(id.index); v >= 0) voices_[v].active = false;
    released = std::exchange(s->clip, std::move(clip));
}

ClipPtr Mixer::Clip(SoundSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->clip : nullptr;
}

void Mixer::SetVolume(SoundSourceId id, float volume) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    // NaN would pass through clamp and then stick in the gain MixChunk eases, even after a good
    // volume was set.
    if (s && Finite(volume)) s->settings.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetPitch(SoundSourceId id, float pitch) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    // Never negative, so positions stay valid indices; at 0 a sound holds its place and stays
    // active.
    if (s && Finite(pitch)) s->settings.pitch = std::clamp(pitch, 0.0f, kMaxPitch);
}

void Mixer::SetLoop(SoundSourceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->settings.loop = loop;
}

void Mixer::SetMute(SoundSourceId id, bool mute) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->settings.mute = mute;
}

void Mixer::SetMusic(SoundSourceId id, bool music) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->settings.music = music;
}

SoundSourceSettings Mixer::Settings(SoundSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->settings : SoundSourceSettings{};
}

// At most one voice matches, because Play reuses the one it finds here; -1 when there is none.
int Mixer::MainVoice(uint32_t source) const {
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = voices_[i];
        if (v.active && v.main && v.source == source) return i;
    }
    return -1;
}

// A free voice, or else the oldest sound that does not loop (the one a player
// is least likely to miss), or else the oldest of all.
int Mixer::TakeVoice() {
    int oldest = -1, oldestOnce = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = voices_[i];
        if (!v.active) return i;
        // Serials grow with each start, so the lowest marks the oldest sound, and a restarted one
        // counts as new.
        if (oldest < 0 || v.serial < voices_[oldest].serial) oldest = i;
        if (!Loops(v) && (oldestOnce < 0 || v.serial < voices_[oldestOnce].serial)) oldestOnce = i;
    }
    return oldestOnce >= 0 ? oldestOnce : oldest;
}

void Mixer::StartVoice(int index, uint32_t source, ClipPtr clip, bool main, float volumeScale) {
    Voice& v = voices_[index];
    v.active = true;
    v.main = main;
    v.source = source;
    v.samples = clip->samples.data();
    v.length = clip->samples.size();
    v.position = 0;
    v.heard = 0;
    v.volumeScale = volumeScale;
    v.serial = nextSerial_++;
    v.gain = TargetGain(v);
    v.keep = std::move(clip);
}

bool Mixer::Play(SoundSourceId id) {
    ClipPtr released;
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s || !s->clip || s->clip->samples.empty()) return false;
    int v = MainVoice(id.index);
    if (v < 0) v = TakeVoice();
    released = std::move(voices_[v].keep);
    StartVoice(v, id.index, s->clip, true, 1.0f);
    return true;
}

bool Mixer::PlayOneShot(SoundSourceId id, ClipPtr clip, float volumeScale) {
    ClipPtr released;
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s || !clip || clip->samples.empty()) return false;
    // A scale that is not finite plays at 1 instead of being refused.
    const float scale = Finite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
    int v = TakeVoice();
    released = std::move(voices_[v].keep);
    StartVoice(v, id.index, std::move(clip), false, scale);
    return true;
}

void Mixer::Stop(SoundSourceId id) {
    std::lock_guard lock(mutex_);
    if (!Find(id)) return;
    for (Voice& v : voices_) {
        if (v.active && v.source == id.index) v.active = false;
    }
}

bool Mixer::IsPlaying(SoundSourceId id) const {
    std::lock_guard lock(mutex_);
    if (!Find(id)) return false;
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.active && v.source == id.index; });
}

double Mixer::Time(SoundSourceId id) const {
    std::lock_guard lock(mutex_);
    if (!Find(id)) return 0.0;
    int v = MainVoice(id.index);
    // Clip time, not elapsed time: at pitch 2, one second of playing reads as 2.
    return v < 0 ? 0.0 : voices_[v].position / kSampleRate;
}

float Mixer::TargetGain(const Voice& v) const {
    const SoundSourceSettings& s = sources_[v.source].settings;
    return s.mute ? 0.0f : s.volume * v.volumeScale * master_ * (s.music ? music_ : effects_);
}

bool Mixer::Loops(const Voice& v) const {
    return v.main && sources_[v.source].settings.loop;
}

void Mixer::Advance(double seconds) {
    // Clips of finished sounds are let go here, outside the lock and on the
    // main thread; the array lives on the stack, so this allocates nothing.
    std::array<ClipPtr, kMaxVoices> released;
    std::lock_guard lock(mutex_);
    if ((!device_ || framesLead_) && seconds > 0 && std::isfinite(seconds)) {
        pendingFrames_ += seconds * kSampleRate;
        // The small allowance absorbs rounding in frame times such as 1/60 s,
        // so that 60 frames of it make exactly one second of frames.
        const double frames = std::floor(pendingFrames_ + 1e-6);
        pendingFrames_ = std::max(0.0, pendingFrames_ - frames);
        if (capture_) {
            const size_t at = capture_->size();
            capture_->resize(at + static_cast<size_t>(frames) * 2);
            MixLocked(std::span<float>(capture_->data() + at, static_cast<size_t>(frames) * 2), 2);
        }
        for (Voice& v : voices_) {
            if (capture_) break;
            if (!v.active) continue;
            if (!device_) v.gain = TargetGain(v);  // the device eases its own
            v.position += frames * sources_[v.source].settings.pitch;
            if (v.position < static_cast<double>(v.length)) continue;
            if (Loops(v)) {
                v.position = std::fmod(v.position, static_cast<double>(v.length));
            } else {
                v.active = false;
            }
        }
    }
    for (int i = 0; i < kMaxVoices; ++i) {
        if (!voices_[i].active && voices_[i].keep) released[i] = std::move(voices_[i].keep);
    }
}

glm::vec2 Mixer::PanGains(glm::vec3 listener, glm::vec3 right, glm::vec3 source) {
    constexpr float kMiddle = 0.70710678f;
    const glm::vec3 d = source - listener;
    const float dl = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float rl = std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
    if (!(dl > 1e-4f) || !(rl > 1e-6f)) return {kMiddle, kMiddle};
    // -1 straight left .. 1 straight right; the angle runs 0 .. 90 degrees.
    const float side =
        std::clamp((d.x * right.x + d.y * right.y + d.z * right.z) / (dl * rl), -1.0f, 1.0f);
    const float angle = (side + 1.0f) * 0.25f * 3.14159265f;
    return {std::cos(angle), std::sin(angle)};
}

glm::vec2 Mixer::PanLocked(const Source& s) const {
    if (!hasListener_ || !s.positioned) return {0.70710678f, 0.70710678f};
    return PanGains(listener_, listenerRight_, s.position);
}

void Mixer::SetListener(glm::vec3 position, glm::vec3 right) {
    std::lock_guard lock(mutex_);
    hasListener_ = true;
    listener_ = position;
    listenerRight_ = right;
}

void Mixer::ClearListener() {
    std::lock_guard lock(mutex_);
    hasListener_ = false;
}

void Mixer::SetPosition(SoundSourceId id, glm::vec3 position) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->positioned = true;
        s->position = position;
    }
}

void Mixer::SetPositions(std::span<const SourcePosition> positions) {
    std::lock_guard lock(mutex_);
    for (const SourcePosition& p : positions)
        if (Source* s = Find(p.id)) {
            s->positioned = true;
            s->position = p.position;
        }
}

void Mixer::ClearPosition(SoundSourceId id) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->positioned = false;
        s->follow = nullptr;
    }
}

void Mixer::SetFollow(SoundSourceId id, const Transform* place) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->follow = place;
}

void Mixer::FollowTransforms() {
    std::lock_guard lock(mutex_);
    for (Source& s : sources_) {
        if (!s.alive || !s.follow) continue;
        s.position = s.follow->position();
        s.positioned = true;
    }
}

glm::vec2 Mixer::Pan(SoundSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? PanLocked(*s) : glm::vec2(0.70710678f, 0.70710678f);
}

void Mixer::LetFramesLead(bool lead) {
    std::lock_guard lock(mutex_);
    framesLead_ = lead;
}

void Mixer::MixChunk(float* left, float* right, int frames) {
    std::fill(left, left + frames, 0.0f);
    if (right) std::fill(right, right + frames, 0.0f);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        // A moving source's pan changes per chunk (12 ms), which is smooth
        // enough for anything the game moves.
        const glm::vec2 pan = right ? PanLocked(sources_[v.source]) : glm::vec2(1.0f, 0.0f);
        if (framesLead_) {
            MixHeard(v, pan, left, right, frames);
            continue;
        }
        const double step = sources_[v.source].settings.pitch;
        const bool loops = Loops(v);
        const float target = TargetGain(v);
        const double length = static_cast<double>(v.length);
        for (int i = 0; i < frames; ++i) {
            // Linear interpolation between neighbouring samples resamples for
            // any pitch; past the last sample comes silence, or the start again.
            const size_t k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(k));
            const float a = v.samples[k];
            const float b = k + 1 < v.length ? v.samples[k + 1] : (loops ? v.samples[0] : 0.0f);
            v.gain += (target - v.gain) * kGainEase;
            const float x = (a + (b - a) * frac) * v.gain;
            left[i] += x * pan.x;
            if (right) right[i] += x * pan.y;
            v.position += step;
            if (v.position >= length) {
                if (!loops) {
                    v.active = false;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
        }
    }
}

void Mixer::MixHeard(Voice& v, glm::vec2 pan, float* left, float* right, int frames) {
    // The frames end the sound; past its end the device only falls silent.
    const double step = sources_[v.source].settings.pitch;
    const bool loops = Loops(v);
    const float target = TargetGain(v);
    const double length = static_cast<double>(v.length);
    for (int i = 0; i < frames && v.heard < length; ++i) {
        const size_t k = static_cast<size_t>(v.heard);
        const float frac = static_cast<float>(v.heard - static_cast<double>(k));
        const float a = v.samples[k];
        const float b = k + 1 < v.length ? v.samples[k + 1] : (loops ? v.samples[0] : 0.0f);
        v.gain += (target - v.gain) * kGainEase;
        const float x = (a + (b - a) * frac) * v.gain;
        left[i] += x * pan.x;
        if (right) right[i] += x * pan.y;
        v.heard += step;
        if (v.heard >= length && loops) v.heard = std::fmod(v.heard, length);
    }
}

void Mixer::SetCapture(std::vector<float>* stereoSink) {
    std::lock_guard lock(mutex_);
    capture_ = stereoSink;
}

void Mixer::Mix(std::span<float> out, int channels) {
    if (channels < 1) return;
    std::lock_guard lock(mutex_);
    MixLocked(out, channels);
}

void Mixer::MixLocked(std::span<float> out, int channels) {
    const size_t frames = out.size() / static_cast<size_t>(channels);
    const bool stereo = channels >= 2;
    float* right = stereo ? scratchRight_.data() : nullptr;
    for (size_t done = 0; done < frames;) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, frames - done));
        MixChunk(scratch_.data(), right, n);
        limiter_.Process(scratch_.data(), right, static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            float* frame = &out[(done + i) * channels];
            frame[0] = scratch_[i];
            if (stereo) frame[1] = right[i];
            // Channels past the two the game mixes stay silent.
            for (int c = 2; c < channels; ++c) frame[c] = 0.0f;
        }
        done += n;
    }
    std::fill(out.begin() + frames * channels, out.end(), 0.0f);
}

void Mixer::Mix(std::span<int16_t> out, int channels) {
    if (channels < 1) return;
    std::array<float, kChunk * 2> block;
    const int mixed = std::min(channels, 2);
    const size_t frames = out.size() / static_cast<size_t>(channels);
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min<size_t>(kChunk, frames - done);
        Mix(std::span<float>(block.data(), n * mixed), mixed);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                out[(done + i) * channels + c] =
                    c < mixed ? static_cast<int16_t>(std::lrint(block[i * mixed + c] * 32767.0f))
                              : int16_t{0};
        done += n;
    }
    std::fill(out.begin() + frames * channels, out.end(), int16_t{0});
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    if (Finite(volume)) master_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::SetGroupVolumes(float effects, float music) {
    std::lock_guard lock(mutex_);
    if (Finite(effects)) effects_ = std::clamp(effects, 0.0f, 1.0f);
    if (Finite(music)) music_ = std::clamp(music, 0.0f, 1.0f);
}

float Mixer::EffectsVolume() const {
    std::lock_guard lock(mutex_);
    return effects_;
}

float Mixer::MusicVolume() const {
    std::lock_guard lock(mutex_);
    return music_;
}

int Mixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace ss
