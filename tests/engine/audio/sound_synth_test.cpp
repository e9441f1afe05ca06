#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/sound_recipe.h"

namespace ss {
namespace {

constexpr int kRate = AudioClipData::kSampleRate;

AudioClipData Render(const std::string& json) {
    return AudioClipData::FromRecipe(SoundRecipe::Parse(json, "test.json"));
}

double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    // Clamping lets the default end mean the whole clip. An empty or reversed range then returns 0
    // below instead of dividing by zero.
    to = std::min(to, s.size());
    double sum = 0;
    // Squares are summed in double, since a float total would lose small terms over thousands of
    // samples.
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Rising zero crossings per second over [from, to): the pitch of a plain tone.
double CrossingRate(const std::vector<float>& s, size_t from, size_t to) {
    int rising = 0;
    // The loop starts one past the beginning because it looks back a sample. Zero counts as
    // positive, so a wave passing exactly through zero is counted once. 500 crossings in half a
    // second give 1000; the caller must keep the range non-empty and within the clip.
    for (size_t i = from + 1; i < to; ++i) rising += (s[i - 1] < 0 && s[i] >= 0);
    return rising * double(kRate) / double(to - from);
}

TEST(SoundSynth, SameRecipeGivesTheSameSamplesAndSeedsChangeNoise) {
    const std::string recipe = R"({"duration": 0.3, "layers": [
        {"wave": "noise", "frequency": 3000, "filter": {"type": "lowpass", "cutoff": {"start": 2000, "end": 200}}},
        {"wave": "saw", "frequency": {"start": 300, "end": 90}, "vibrato": {"rate": 7, "depth": 1}}]})";
    AudioClipData a = Render(recipe);
    AudioClipData b = Render(recipe);
    ASSERT_EQ(a.samples.size(), size_t(0.3 * kRate + 0.5));
    // Samples are compared exactly, with no tolerance, so anything that varies between runs, such
    // as an unseeded random source, would fail here.
    EXPECT_EQ(a.samples, b.samples);
    // Two silent clips would also be equal; this rules that out.
    EXPECT_GT(Rms(a.samples), 0.05);

    AudioClipData seeded = Render(R"({"duration": 0.1, "layers": [{"wave": "noise", "seed": 9}]})");
    AudioClipData other = Render(R"({"duration": 0.1, "layers": [{"wave": "noise", "seed": 10}]})");
    EXPECT_NE(seeded.samples, other.samples);
}

TEST(SoundSynth, EachWaveSoundsAtItsFrequency) {
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(wave);
        AudioClipData clip = Render(std::string(R"({"duration": 0.5, "layers": [{"wave": ")") +
                                    wave + R"(", "frequency": 1000}]})");
        // Over half a second each crossing is worth 2 Hz, so the tolerance of 15 allows about
        // seven to be lost or added at the edges.
        EXPECT_NEAR(CrossingRate(clip.samples, 0, clip.samples.size()), 1000, 15);
        EXPECT_GT(Rms(clip.samples), 0.3);
        EXPECT_LE(Peak(clip.samples), 0.98f + 1e-6f);
    }
}

TEST(SoundSynth, FrequencySweepsFromStartToEnd) {
    AudioClipData clip = Render(R"({"duration": 1, "layers": [
        {"wave": "sine", "frequency": {"start": 200, "end": 2000}}]})");
    const size_t n = clip.samples.size();
    // The window is the first twentieth of the sweep. An exponential sweep from 200 to 2000 passes
    // about 212 Hz at its middle, while a linear one would be near 245 and fall outside the
    // tolerance, so this also fixes the default curve.
    EXPECT_NEAR(CrossingRate(clip.samples, 0, n / 20), 210, 25);
    EXPECT_NEAR(CrossingRate(clip.samples, n - n / 20, n), 1900, 120);
}

TEST(SoundSynth, LayerStartsAtItsOffsetAndTheEnvelopeClosesIt) {
    AudioClipData clip = Render(R"({"duration": 0.5, "layers": [
        {"wave": "square", "frequency": 300, "start": 0.2, "duration": 0.2,
         "envelope": {"attack": 0.01, "release": 0.05}}]})");
    const size_t start = size_t(0.2 * kRate), end = size_t(0.4 * kRate);
    EXPECT_EQ(Rms(clip.samples, 0, start), 0.0);
    // Skipping one sample past the computed end leaves room for rounding at the layer's edge.
    EXPECT_EQ(Rms(clip.samples, end + 1), 0.0);
    EXPECT_GT(Rms(clip.samples, start, end), 0.3);
    // No click at the note's end: the release brings it down to silence.
    EXPECT_LT(std::abs(clip.samples[end - 1]), 0.02f);
    EXPECT_LT(std::abs(clip.samples[start]), 0.02f);
}

TEST(SoundSynth, FiltersRemoveTheirSideOfTheSpectrum) {
    // The filter text is spliced in after the frequency, so it has to begin with a comma. An empty
    // string gives the unfiltered tone used as the reference.
    const auto with = [](const char* filter) {
        return Rms(
            Render(
                std::string(R"({"duration": 0.3, "layers": [{"wave": "sine", "frequency": 4000)") +
                filter + "}]}")
                .samples);
    };
    const double plain = with("");
    // The 4000 Hz tone lies twenty times above the cutoff, where even a first-order low-pass lets
    // through about 0.05 of it, half the bound.
    EXPECT_LT(with(R"(, "filter": {"type": "lowpass", "cutoff": 200})"), plain * 0.1);
    EXPECT_GT(with(R"(, "filter": {"type": "highpass", "cutoff": 200})"), plain * 0.9);
    const double low = Rms(Render(R"({"duration": 0.3, "layers": [{"wave": "sine", "frequency": 100,
        "filter": {"type": "highpass", "cutoff": 3000}}]})")
                               .samples);
    EXPECT_LT(low, 0.05);
}

TEST(SoundSynth, LoudLayersAreScaledUnderFullScaleNotClipped) {
    // Four equal square waves start together and add up in phase, so their sum goes well past full
    // scale.
    AudioClipData clip = Render(R"({"duration": 0.2, "layers": [
        {"wave": "square", "frequency": 200}, {"wave": "square", "frequency": 200},
        {"wave": "square", "frequency": 200}, {"wave": "square", "frequency": 200}]})");
    EXPECT_NEAR(Peak(clip.samples), 0.98f, 1e-4f);
    // Scaled, not flattened: the wave keeps its shape below the peak.
    size_t atPeak = std::count_if(clip.samples.begin(), clip.samples.end(),
                                  [](float v) { return std::abs(v) > 0.97f; });
    EXPECT_LT(atPeak, clip.samples.size());
}

// Every sound the game plays comes from a recipe in content/sounds: each must
// load, be audible, stay under full scale and end in silence.
TEST(SoundSynth, EveryContentRecipeRendersAudibleAndClean) {
    const std::filesystem::path dir =
        std::filesystem::path(STEELSTRIDE_SOURCE_DIR) / "content/sounds";
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        AudioClipData clip = AudioClipData::Load(entry.path());
        names.insert(clip.name);
        EXPECT_GT(Rms(clip.samples), 0.02) << "too quiet";
        EXPECT_LE(Peak(clip.samples), 0.98f + 1e-6f);
        // The music's loop is the one long sound.
        EXPECT_LE(clip.Length(), clip.name == "theme" ? 10.0 : 2.0) << "game sounds stay short";
        EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << "ends with a click";
    }
    for (const char* needed : {"shot", "missile", "explosion", "footstep", "stomp", "typing", "win",
                               "lose", "click", "transform", "warning"}) {
        EXPECT_TRUE(names.count(needed)) << "no recipe for " << needed;
    }
}

// The story types one character every 0.05 s and restarts the sound each time,
// so a longer tick would be cut off mid-sound on every character.
TEST(SoundSynth, TypingTickFitsBetweenTwoCharacters) {
    AudioClipData typing = AudioClipData::Load(std::filesystem::path(STEELSTRIDE_SOURCE_DIR) /
                                               "content/sounds/typing.json");
    // The bound is strict: a tick of exactly 0.05 s would leave no gap before the next character.
    EXPECT_LT(typing.Length(), 0.05);
}

}  // namespace
}  // namespace ss
