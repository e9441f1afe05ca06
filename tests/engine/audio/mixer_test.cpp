#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/audio_test_helpers.h"

namespace ss {
namespace {

using test::ConstantClip;
using test::RampClip;

constexpr double kFrame = 1.0 / 60.0;

// Game frames at a fixed frame time; returns how many ran.
int RunFrames(Mixer& mixer, int frames) {
    for (int i = 0; i < frames; ++i) mixer.Advance(kFrame);
    return frames;
}

// Frames until the source stops playing, or -1 if it plays on past `limit`.
int FramesUntilSilent(Mixer& mixer, SoundSourceId id, int limit = 1000) {
    // Counting from 1 makes the result include the frame in which the sound ends, so a sound
    // ending in the first Advance gives 1.
    for (int f = 1; f <= limit; ++f) {
        mixer.Advance(kFrame);
        if (!mixer.IsPlaying(id)) return f;
    }
    return -1;
}

std::vector<float> MixFrames(Mixer& mixer, size_t frames) {
    std::vector<float> out(frames);
    // One channel makes the buffer length equal the frame count. Mixing also moves playback on, so
    // a second call continues where the first stopped.
    mixer.Mix(out, 1);
    return out;
}

TEST(Mixer, StartsSilentAndPlaysUntilTheClipEndsAtItsPitch) {
    struct Case {
        float pitch;
        int frames;  // a 1 s clip ends after 1 / pitch seconds
    };
    for (Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}, Case{3.0f, 20}}) {
        SCOPED_TRACE(c.pitch);
        Mixer mixer;
        EXPECT_EQ(mixer.backend(), Mixer::Backend::Silent);
        SoundSourceId s = mixer.CreateSource();
        mixer.SetClip(s, ConstantClip(1.0));
        mixer.SetPitch(s, c.pitch);
        EXPECT_FALSE(mixer.IsPlaying(s));
        ASSERT_TRUE(mixer.Play(s));
        EXPECT_TRUE(mixer.IsPlaying(s));
        // The count is exact: sixty steps of 1/60 s carry rounding error, and that error must not
        // push the end into a 61st frame.
        EXPECT_EQ(FramesUntilSilent(mixer, s), c.frames);
        EXPECT_EQ(mixer.Time(s), 0.0);
    }
}

TEST(Mixer, TimeReadsThePlaceInTheClip) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    mixer.SetClip(s, ConstantClip(2.0));
    mixer.SetPitch(s, 2.0f);
    mixer.Play(s);
    RunFrames(mixer, 15);  // 0.25 s at double speed
    EXPECT_NEAR(mixer.Time(s), 0.5, 1e-9);
    // Playing again restarts from the beginning.
    mixer.Play(s);
    EXPECT_EQ(mixer.Time(s), 0.0);
    // The restart replaces the voice already playing, so Play on one source does not stack sounds
    // as PlayOneShot does.
    EXPECT_EQ(mixer.ActiveVoices(), 1);
}

TEST(Mixer, LoopPlaysOnUntilStoppedOrUnlooped) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    mixer.SetClip(s, ConstantClip(0.5));
    mixer.SetLoop(s, true);
    mixer.Play(s);
    RunFrames(mixer, 40);  // 0.667 s: once round and into the second pass
    EXPECT_TRUE(mixer.IsPlaying(s));
    // 40 frames are 0.667 s, less one 0.5 s pass leaves 0.167 s. The position has to wrap with its
    // remainder kept; resetting to 0 at the seam would lose part of a frame on each pass.
    EXPECT_NEAR(mixer.Time(s), 40 * kFrame - 0.5, 1e-3);
    // Unlooping lets the current pass finish: 0.333 s to go.
    mixer.SetLoop(s, false);
    EXPECT_EQ(FramesUntilSilent(mixer, s), 20);

    mixer.SetLoop(s, true);
    mixer.Play(s);
    RunFrames(mixer, 100);
    mixer.Stop(s);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(Mixer, OneShotsOverlapNeverLoopAndStopEndsThemAll) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    auto step = ConstantClip(0.25);
    // The loop flag belongs to the source, and it is set here to show that one-shots disregard it.
    mixer.SetLoop(s, true);
    ASSERT_TRUE(mixer.PlayOneShot(s, step));
    RunFrames(mixer, 6);
    ASSERT_TRUE(mixer.PlayOneShot(s, step));
    EXPECT_EQ(mixer.ActiveVoices(), 2);  // the second does not cut the first
    EXPECT_EQ(mixer.Time(s), 0.0);       // one-shots have no place of Play's sound
    // The source plays while its last one-shot does: 0.1 + 0.25 s, loop ignored.
    EXPECT_EQ(FramesUntilSilent(mixer, s), 15);

    mixer.SetClip(s, ConstantClip(1.0));
    mixer.Play(s);
    mixer.PlayOneShot(s, step);
    mixer.PlayOneShot(s, step);
    // Three voices are live here, one from Play and two one-shots, and a single Stop has to end
    // them together.
    mixer.Stop(s);
    EXPECT_FALSE(mixer.IsPlaying(s));
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, OneShotsFollowTheSourcePitchAsItChanges) {
    // The beast's footfalls set pitch 2 and play once; a later sound on the
    // same source keeps that pitch.
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    mixer.SetPitch(s, 2.0f);
    mixer.PlayOneShot(s, ConstantClip(1.0));
    EXPECT_EQ(FramesUntilSilent(mixer, s), 30);
    mixer.PlayOneShot(s, ConstantClip(1.0));
    RunFrames(mixer, 15);     // half the clip at pitch 2
    // 15 frames at pitch 2 consumed 0.5 s of the clip. A pitch fixed when the shot began would
    // finish in 15 more frames instead of 30.
    mixer.SetPitch(s, 1.0f);  // the other half at pitch 1: 0.5 s
    EXPECT_EQ(FramesUntilSilent(mixer, s), 30);
}

TEST(Mixer, MuteSilencesWithoutStopping) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    mixer.SetClip(s, ConstantClip(1.0, 0.5f));
    mixer.Play(s);
    mixer.SetMute(s, true);
    // The buffer is long enough for a gain change to settle, which is why the checks for silence
    // and for full level look at its last sample.
    std::vector<float> out = MixFrames(mixer, 4096);
    EXPECT_LT(std::abs(out.back()), 1e-6f) << "heard while muted";
    EXPECT_TRUE(mixer.IsPlaying(s));
    EXPECT_NEAR(mixer.Time(s), 4096.0 / Mixer::kSampleRate, 1e-9) << "paused instead of muted";

    mixer.SetMute(s, false);
    // Both mixes together cover 8192 samples, well inside the 1 s clip, so the sound is still
    // there to be heard again.
    out = MixFrames(mixer, 4096);
    EXPECT_NEAR(out.back(), 0.5f, 1e-4f);
    // The gain eases in over a few milliseconds rather than jumping (a click).
    EXPECT_LT(out.front(), 0.05f);
}

TEST(Mixer, VolumeScalesTheOutput) {
    struct Case {
        float volume, scale, master, expected;
    };
    // Expected output is the clip's 0.5 times volume, scale and master: with all three at 0.5 that
    // is 0.0625. The last two cases show volume limited to 0 through 1, as 2 still gives 0.5 and
    // -1 gives silence.
    for (Case c : {Case{1, 1, 1, 0.5f}, Case{0.5f, 1, 1, 0.25f}, Case{1, 0.5f, 1, 0.25f},
                   Case{0.5f, 0.5f, 0.5f, 0.0625f}, Case{2, 1, 1, 0.5f}, Case{-1, 1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.scale << " " << c.master);
        Mixer mixer;
        mixer.SetMasterVolume(c.master);
        SoundSourceId s = mixer.CreateSource();
        mixer.SetVolume(s, c.volume);
        mixer.PlayOneShot(s, ConstantClip(1.0, 0.5f), c.scale);
        std::vector<float> out = MixFrames(mixer, 64);
        EXPECT_NEAR(out[0], c.expected, 1e-6f);  // a new sound starts at its level
        EXPECT_NEAR(out[63], c.expected, 1e-6f);
    }
}

TEST(Mixer, PitchResamplesBetweenSamples) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    mixer.SetClip(s, RampClip(1000));
    mixer.SetPitch(s, 2.0f);
    mixer.Play(s);
    std::vector<float> fast = MixFrames(mixer, 8);
    // At pitch 2 each output step moves two clip samples: output 3 reads sample 6, which holds
    // 0.006.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(fast[i], 2 * i / 1000.0f, 1e-6f);

    mixer.SetPitch(s, 0.5f);
    mixer.Play(s);
    std::vector<float> slow = MixFrames(mixer, 8);
    // At pitch 0.5 output 3 falls at position 1.5, between 0.001 and 0.002, and must read 0.0015.
    // Taking the nearest sample would fail on the odd outputs.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(slow[i], 0.5f * i / 1000.0f, 1e-6f) << i;
    // Mixed output and Advance move the sound on alike.
    EXPECT_NEAR(mixer.Time(s), 4.0 / Mixer::kSampleRate, 1e-12);
}

TEST(Mixer, MixedOutputEndsWithTheSoundAndStaysInRange) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    mixer.SetClip(s, ConstantClip(0.01, 1.0f));  // 441 samples
    mixer.Play(s);
    std::vector<float> out(2 * 1000);
    mixer.Mix(out, 2);  // stereo: both channels carry the sound
    EXPECT_FALSE(mixer.IsPlaying(s));
    EXPECT_EQ(out[2 * 100], out[2 * 100 + 1]);
    // A sound with no place sits in the middle of the equal-power pan.
    EXPECT_NEAR(out[2 * 100], 0.70710678f, 1e-4f);
    EXPECT_EQ(out[2 * 500], 0.0f);
}

TEST(Mixer, LoudSumsAreLimitedNeverWrapped) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    auto loud = ConstantClip(1.0, 1.0f);
    auto low = ConstantClip(1.0, -1.0f);
    for (int i = 0; i < 40; ++i) mixer.PlayOneShot(s, i % 8 == 7 ? low : loud);
    std::vector<float> f(256);
    mixer.Mix(f, 1);
    for (float v : f) {
        EXPECT_LE(v, 1.0f);
        EXPECT_GT(v, 0.9f);
    }
    // The same sum in stereo from the start (the limiter's gain, lowered by
    // the mono mix above, would recover slowly, by design).
    Mixer stereo;
    SoundSourceId t = stereo.CreateSource();
    for (int i = 0; i < 40; ++i) stereo.PlayOneShot(t, i % 8 == 7 ? low : loud);
    std::vector<int16_t> pcm(512);
    stereo.Mix(pcm, 2);
    for (int16_t v : pcm) EXPECT_GT(v, 29000);  // a wrapped sum would read negative

    // A quiet sum passes unchanged.
    Mixer quiet;
    SoundSourceId q = quiet.CreateSource();
    quiet.PlayOneShot(q, ConstantClip(1.0, -0.3f));
    std::vector<int16_t> one(4);
    quiet.Mix(one, 1);
    EXPECT_EQ(one[0], int16_t(std::lrint(-0.3f * 32767)));
}

TEST(Mixer, ValuesOutOfRangeAreClampedAndNonFiniteIgnored) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    mixer.SetVolume(s, 0.4f);
    // A NaN leaves the volume set just before, and the infinite pitch below leaves the default of
    // 1. A finite value out of range is moved to the nearest limit instead.
    mixer.SetVolume(s, nan);
    mixer.SetPitch(s, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(mixer.Settings(s).volume, 0.4f);
    EXPECT_FLOAT_EQ(mixer.Settings(s).pitch, 1.0f);
    mixer.SetPitch(s, 10.0f);
    EXPECT_FLOAT_EQ(mixer.Settings(s).pitch, Mixer::kMaxPitch);
    mixer.SetPitch(s, -2.0f);
    EXPECT_FLOAT_EQ(mixer.Settings(s).pitch, 0.0f);
    // Pitch 0 holds the sound where it is.
    mixer.PlayOneShot(s, ConstantClip(0.1), nan);
    // These frames last 1 s, ten times the clip's length, so only the zero pitch can keep it
    // alive.
    RunFrames(mixer, 60);
    EXPECT_TRUE(mixer.IsPlaying(s));
    std::vector<float> out = MixFrames(mixer, 4);
    EXPECT_NEAR(out[0], 0.5f * 0.4f, 1e-6f);  // a NaN scale counts as 1
    mixer.Advance(std::numeric_limits<double>::quiet_NaN());
    mixer.Advance(-5.0);
    EXPECT_TRUE(mixer.IsPlaying(s));
}

TEST(Mixer, NothingToPlayIsRefused) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    EXPECT_FALSE(mixer.Play(s));  // no clip
    EXPECT_FALSE(mixer.PlayOneShot(s, nullptr));
    auto empty = std::make_shared<AudioClipData>();
    // A clip object without samples is refused just like a null one.
    EXPECT_FALSE(mixer.PlayOneShot(s, empty));
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(Mixer, ChangingTheClipStopsPlaysSoundButNotOneShots) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    auto first = ConstantClip(1.0);
    mixer.SetClip(s, first);
    mixer.Play(s);
    mixer.SetClip(s, first);  // the same clip: no change
    EXPECT_TRUE(mixer.IsPlaying(s));
    mixer.PlayOneShot(s, ConstantClip(1.0));
    // The new clip has the same length and values as the first but is another object, and that
    // counts as a change. The one voice left is the one-shot.
    mixer.SetClip(s, ConstantClip(1.0));
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    EXPECT_EQ(mixer.Time(s), 0.0);
}

TEST(Mixer, DestroyedSourceReadsGoneAndItsSlotServesANewOne) {
    Mixer mixer;
    SoundSourceId old = mixer.CreateSource();
    mixer.SetClip(old, ConstantClip(1.0));
    mixer.SetLoop(old, true);
    mixer.Play(old);
    mixer.DestroySource(old);
    EXPECT_FALSE(mixer.Exists(old));
    EXPECT_FALSE(mixer.IsPlaying(old));
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    SoundSourceId fresh = mixer.CreateSource();
    // The slot is reused but the handle differs, so a handle is more than its index. That is what
    // keeps the old one from reaching the new source.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(mixer.Settings(fresh).loop);  // settings start afresh
    mixer.SetClip(fresh, ConstantClip(1.0));
    mixer.Play(fresh);
    // The stale handle reaches nothing.
    EXPECT_FALSE(mixer.Play(old));
    mixer.Stop(old);
    mixer.SetMute(old, true);
    mixer.DestroySource(old);
    EXPECT_TRUE(mixer.IsPlaying(fresh));
    EXPECT_FALSE(mixer.Settings(fresh).mute);
    EXPECT_FALSE(mixer.IsPlaying(SoundSourceId{}));
}

TEST(Mixer, FullPoolTakesTheOldestOneShotAndSparesLoops) {
    Mixer mixer;
    SoundSourceId music = mixer.CreateSource();
    mixer.SetClip(music, ConstantClip(1.0));
    mixer.SetLoop(music, true);
    mixer.Play(music);
    std::vector<SoundSourceId> shots;
    // Starting at 1 leaves room for the music voice, so the pool is exactly full after the loop.
    for (int i = 1; i < Mixer::kMaxVoices; ++i) {
        shots.push_back(mixer.CreateSource());
        mixer.PlayOneShot(shots.back(), ConstantClip(1.0));
    }
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
    SoundSourceId late = mixer.CreateSource();
    EXPECT_TRUE(mixer.PlayOneShot(late, ConstantClip(1.0)));
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(late));
    EXPECT_TRUE(mixer.IsPlaying(music));
    // The music started earlier than any shot, so plain oldest-first eviction would have taken it.
    // The first shot goes instead and the second stays.
    EXPECT_FALSE(mixer.IsPlaying(shots.front()));
    EXPECT_TRUE(mixer.IsPlaying(shots[1]));
}

TEST(Mixer, ReleasesClipsOfFinishedSounds) {
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    auto clip = ConstantClip(0.05);
    std::weak_ptr<const AudioClipData> watch = clip;
    // Moving the clip gives up the test's own reference, so from here the mixer's hold decides
    // whether the weak pointer expires.
    mixer.PlayOneShot(s, std::move(clip));
    EXPECT_FALSE(watch.expired());
    // 0.05 s is three frames at 60 per second; the fourth gives room for rounding.
    RunFrames(mixer, 4);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace ss
