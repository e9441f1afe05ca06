// The mixer's output stage: sounds panned by where they are, and the peak
// limiter that keeps any pile of loud sounds inside full scale while a
// quiet sound passes as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "tests/engine/audio/audio_test_helpers.h"

namespace ss {
namespace {

// A loud clip of seeded noise at full scale, or a sine of `amplitude`.
std::shared_ptr<const AudioClipData> NoiseClip(double seconds, uint32_t seed) {
    auto clip = std::make_shared<AudioClipData>();
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> full(-1.0f, 1.0f);
    clip->samples.resize(static_cast<size_t>(seconds * Mixer::kSampleRate));
    for (float& s : clip->samples) s = full(random);
    return clip;
}
std::shared_ptr<const AudioClipData> SineClip(double seconds, float amplitude, float hz) {
    auto clip = std::make_shared<AudioClipData>();
    clip->samples.resize(static_cast<size_t>(seconds * Mixer::kSampleRate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] =
            amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / Mixer::kSampleRate);
    return clip;
}

TEST(MixerPan, GainsFollowTheDirectionAlongTheListenersRight) {
    const glm::vec3 ears{5, 2, 5};
    const float m = 0.70710678f;
    struct Case {
        const char* what;
        glm::vec3 right;  // the listener's right axis
        glm::vec3 source;
        float left, rightGain;
    };
    const Case cases[] = {
        {"left", {1, 0, 0}, ears + glm::vec3(-20, 0, 0), 1.0f, 0.0f},
        {"right", {1, 0, 0}, ears + glm::vec3(20, 0, 0), 0.0f, 1.0f},
        {"ahead", {1, 0, 0}, ears + glm::vec3(0, 0, 20), m, m},
        {"behind", {1, 0, 0}, ears + glm::vec3(0, 0, -20), m, m},
        {"overhead", {1, 0, 0}, ears + glm::vec3(0, 30, 0), m, m},
        {"on the listener", {1, 0, 0}, ears, m, m},
        // Ahead and to the right at 45 degrees: most of it on the right.
        {"ahead right", {1, 0, 0}, ears + glm::vec3(20, 0, 20), 0.22801429f, 0.97365779f},
        // A listener turned to face +x has its right along -z.
        {"turned, source at +z", {0, 0, -1}, ears + glm::vec3(0, 0, 20), 1.0f, 0.0f},
        // A right axis of no length hears everything in the middle.
        {"no right axis", {0, 0, 0}, ears + glm::vec3(-20, 0, 0), m, m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 g = Mixer::PanGains(ears, c.right, c.source);
        EXPECT_NEAR(g.x, c.left, 1e-5f);
        EXPECT_NEAR(g.y, c.rightGain, 1e-5f);
        EXPECT_NEAR(g.x * g.x + g.y * g.y, 1.0f, 1e-5f) << "equal power";
    }
}

TEST(MixerPan, APlacedSourceIsHeardOnItsSideAndAnUnplacedOneInTheMiddle) {
    Mixer mixer;
    mixer.SetListener({0, 0, 0}, {1, 0, 0});
    SoundSourceId left = mixer.CreateSource();
    mixer.SetPosition(left, {-10, 0, 0});
    mixer.PlayOneShot(left, test::ConstantClip(1.0, 0.5f));
    std::vector<float> out(2 * 64);
    mixer.Mix(out, 2);
    EXPECT_NEAR(out[2 * 10], 0.5f, 1e-5f);
    EXPECT_NEAR(out[2 * 10 + 1], 0.0f, 1e-5f);

    // Without a position: the middle. Mono output is never panned.
    mixer.ClearPosition(left);
    mixer.Mix(out, 2);
    EXPECT_NEAR(out[2 * 10], 0.5f * 0.70710678f, 1e-5f);
    EXPECT_NEAR(out[2 * 10 + 1], 0.5f * 0.70710678f, 1e-5f);
    mixer.SetPosition(left, {-10, 0, 0});
    std::vector<float> mono(64);
    mixer.Mix(mono, 1);
    EXPECT_NEAR(mono[10], 0.5f, 1e-5f);
}

// Through the engine: a listener on a camera and a source on an object
// that moves from its left to its right.
TEST(MixerPan, AnAudioSourceIsPannedByWhereItsObjectStandsFromTheListener) {
    Engine engine;
    Scene& scene = engine.activeScene();
    GameObject& camera = scene.CreateObject("Camera");
    camera.AddComponent<AudioListener>();
    GameObject& tank = scene.CreateObject("Tank");
    tank.transform().SetPosition({-30, 0, 5});
    AudioSource& engineNoise = tank.AddComponent<AudioSource>();
    GameObject& menu = scene.CreateObject("Menu");
    menu.transform().SetPosition({-30, 0, 5});
    AudioSource& click = menu.AddComponent<AudioSource>();
    click.SetSpatial(false);
    Mixer& mixer = AudioSystem::Of(engine).mixer();
    engine.Frame(1.0 / 60.0);
    const glm::vec2 fromLeft = mixer.Pan(engineNoise.mixerSource());
    EXPECT_GT(fromLeft.x, 0.95f);
    EXPECT_LT(fromLeft.y, 0.3f);
    const glm::vec2 middle = mixer.Pan(click.mixerSource());
    EXPECT_NEAR(middle.x, middle.y, 1e-6f) << "an interface sound is not panned";

    tank.transform().SetPosition({30, 0, 5});
    engine.Frame(1.0 / 60.0);
    const glm::vec2 fromRight = mixer.Pan(engineNoise.mixerSource());
    EXPECT_LT(fromRight.x, 0.3f);
    EXPECT_GT(fromRight.y, 0.95f);

    // A second camera switched on, looking the other way, is heard through;
    // switched off again, the first one is.
    GameObject& drive = scene.CreateObject("DriveCamera");
    drive.transform().SetRotation(glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0)));
    drive.AddComponent<AudioListener>();
    engine.Frame(1.0 / 60.0);
    EXPECT_GT(mixer.Pan(engineNoise.mixerSource()).x, 0.95f);
    drive.SetActive(false);
    engine.Frame(1.0 / 60.0);
    EXPECT_GT(mixer.Pan(engineNoise.mixerSource()).y, 0.95f);
}

TEST(MixerLimiter, AStressMixOfLoudSourcesStaysStrictlyInsideFullScale) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        Mixer mixer;
        mixer.SetListener({0, 0, 0}, {1, 0, 0});
        // Every voice of the pool at full volume: seeded noise and loud
        // sines, half of them hard left, some hard right.
        for (int i = 0; i < Mixer::kMaxVoices; ++i) {
            SoundSourceId s = mixer.CreateSource();
            if (i % 2 == 0) mixer.SetPosition(s, {-10, 0, 0});
            if (i % 5 == 0) mixer.SetPosition(s, {10, 0, 0});
            mixer.PlayOneShot(s, i % 3 == 0 ? SineClip(0.5, 1.0f, 55.0f + i)
                                            : NoiseClip(0.5, static_cast<uint32_t>(i + 1)));
        }
        std::vector<float> out(static_cast<size_t>(channels) * 8192);
        float peak = 0.0f;
        for (int block = 0; block < 3; ++block) {
            mixer.Mix(out, channels);
            for (float v : out) peak = std::max(peak, std::abs(v));
        }
        EXPECT_LT(peak, 1.0f);
        EXPECT_LE(peak, PeakLimiter::kCeiling);
        EXPECT_GT(peak, 0.9f) << "limited, not silenced";
        // 16-bit output never reaches its end of the scale.
        std::vector<int16_t> pcm(static_cast<size_t>(channels) * 4096);
        mixer.Mix(pcm, channels);
        for (int16_t v : pcm) ASSERT_LT(std::abs(int{v}), 32767);
    }
}

TEST(MixerLimiter, AQuietSourcePassesUnchangedAlsoAfterALoudBurstHasEnded) {
    const auto quiet = SineClip(3.0, 0.3f, 440.0f);
    Mixer mixer;
    SoundSourceId s = mixer.CreateSource();
    mixer.PlayOneShot(s, quiet);
    std::vector<float> mono(4096);
    mixer.Mix(mono, 1);
    for (size_t i = 0; i < mono.size(); ++i) ASSERT_NEAR(mono[i], quiet->samples[i], 1e-5f) << i;

    // A burst of many loud sounds presses the gain down; once it has ended
    // and the gain has recovered, the quiet sound is heard as it is again.
    SoundSourceId loud = mixer.CreateSource();
    for (int i = 0; i < 20; ++i) mixer.PlayOneShot(loud, NoiseClip(0.05, i + 7u));
    std::vector<float> burst(static_cast<size_t>(0.05 * Mixer::kSampleRate));
    mixer.Mix(burst, 1);
    EXPECT_LT(mixer.ActiveVoices(), 3);
    std::vector<float> recover(static_cast<size_t>(1.5 * Mixer::kSampleRate));
    mixer.Mix(recover, 1);
    const size_t at = 4096 + burst.size() + recover.size();
    mixer.Mix(mono, 1);
    for (size_t i = 0; i < mono.size(); ++i)
        ASSERT_NEAR(mono[i], quiet->samples[at + i], 1e-4f) << i;
}

}  // namespace
}  // namespace ss
