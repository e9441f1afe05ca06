#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/scene/engine.h"

namespace ss {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Gives each test an engine whose sounds come from the audio fixtures, among them tone_1s (1 s)
// and blip (0.1 s), whose lengths the expected frame counts rely on.
class AudioSourceTest : public testing::Test {
  protected:
    AudioSourceTest() {
        AudioSystem::Of(engine).SetContentRoot(std::string(STEELSTRIDE_TEST_DIR) +
                                               "/fixtures/audio");
    }

    AudioSource& NewSource(const std::string& name, const std::string& clip = "") {
        GameObject& g = engine.activeScene().CreateObject(name);
        AudioSource& s = g.AddComponent<AudioSource>();
        s.SetClip(clip);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Frames until `s` stops playing; -1 if it plays past `limit`.
    int FramesUntilSilent(const AudioSource& s, int limit = 600) {
        // The frame runs before the check, so the result is the number of frames needed; a source
        // that was already silent gives 1, not 0.
        for (int f = 1; f <= limit; ++f) {
            engine.Frame(kFrame);
            if (!s.isPlaying()) return f;
        }
        // No expected frame count can be -1, so a sound that never ends fails the comparison.
        return -1;
    }
    Mixer& mixer() { return AudioSystem::Of(engine).mixer(); }

    Engine engine;
};

TEST_F(AudioSourceTest, PlaysItsClipForTheClipLengthAtItsPitch) {
    AudioSource& s = NewSource("Robot", "tone_1s");
    s.SetPitch(2.0f);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.lastPlayed(), "tone_1s");
    EXPECT_EQ(FramesUntilSilent(s), 30);  // a 1 s clip at pitch 2 lasts 0.5 s
}

// Pause sets the time scale to 0 and mutes: the sounds play on unheard and
// end when they would have.
TEST_F(AudioSourceTest, MutedSoundsPlayOnWhileTimeIsStopped) {
    AudioSource& s = NewSource("Music", "tone_1s");
    s.Play();
    Frames(15);
    engine.time().timeScale = 0.0f;
    s.SetMute(true);
    Frames(15);
    EXPECT_TRUE(s.isPlaying());
    // 15 frames before the stop and 15 during it make 30/60 = 0.5 s, so the stopped time scale
    // held nothing back. The other half second takes the 30 frames checked next.
    EXPECT_NEAR(s.playbackTime(), 0.5f, 1e-3f);
    EXPECT_EQ(FramesUntilSilent(s), 30);
}

// The sound loops, so it cannot end by itself during the test; only the deactivation explains the
// silence.
TEST_F(AudioSourceTest, DeactivationStopsAndAnInactiveSourcePlaysNothing) {
    AudioSource& s = NewSource("Car", "tone_1s");
    s.SetLoop(true);
    s.Play();
    Frames(5);
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    s.PlayOneShot("blip");
    EXPECT_FALSE(s.isPlaying());
    // Disabled before the object comes back, so that the next Play is refused for the component's
    // sake alone.
    s.SetEnabled(false);
    s.gameObject().SetActive(true);
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "a disabled source played";
    s.SetEnabled(true);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceBecomesActive) {
    // A new scene stays dormant until ActivateScene takes it over. The references to its objects
    // stay valid through the move.
    std::unique_ptr<Scene> scene = engine.NewScene("Level");
    GameObject& g = scene->CreateObject("Siren");
    AudioSource& s = g.AddComponent<AudioSource>();
    s.SetClip("blip");
    s.SetPlayOnAwake(true);
    s.SetVolume(0.5f);
    EXPECT_FALSE(s.isPlaying());  // a dormant scene makes no sound
    engine.ActivateScene(std::move(scene));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(FramesUntilSilent(s), 6);
    // The first play had ended, so a sound heard after switching off and on must be a new one.
    g.SetActive(false);
    g.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

// A script may play a sibling source from its own Awake, before the source
// has woken itself.
class PlaysInAwake : public Behaviour {
  public:
    void Awake() override { gameObject().GetComponent<AudioSource>()->PlayOneShot("blip"); }
};

TEST_F(AudioSourceTest, ASiblingCanPlayBeforeTheSourceWakes) {
    std::unique_ptr<Scene> scene = engine.NewScene("Menu");
    GameObject& g = scene->CreateObject("Button");
    // Added ahead of the source on purpose: the case needs this script's Awake to run while the
    // source has not woken yet.
    g.AddComponent<PlaysInAwake>();
    AudioSource& s = g.AddComponent<AudioSource>();
    engine.ActivateScene(std::move(scene));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.lastPlayed(), "blip");
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsEverything) {
    AudioSource& s = NewSource("Robot", "tone_1s");
    s.Play();
    s.PlayOneShot("blip");
    s.PlayOneShot("beep_stereo_22k", 0.5f);  // a WAV by name
    // Play and the two one-shots each take a voice of their own; a one-shot does not cut off the
    // main clip.
    EXPECT_EQ(mixer().ActiveVoices(), 3);
    EXPECT_EQ(s.lastPlayed(), "beep_stereo_22k");
    Frames(7);  // both one-shots (0.1 s) are over
    // After seven frames, about 0.117 s, only the 1 s tone is left.
    EXPECT_EQ(mixer().ActiveVoices(), 1);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, BadClipNamesAreLoggedOnceAndPlayNothing) {
    struct Case {
        const char* clip;
        const char* logged;
    };
    // One case each for a name with no file, a file with bad content, and a name that leads out of
    // the sound folder.
    for (Case c : {Case{"no_such_sound", "no sound named 'no_such_sound'"},
                   Case{"broken", "broken.json: at /layers/0/frequency"},
                   Case{"../sounds/blip", "not a name inside"}}) {
        SCOPED_TRACE(c.clip);
        // A fresh capture for each case, so the count covers that clip alone.
        log::Capture capture;
        AudioSource& s = NewSource("Speaker", c.clip);
        s.Play();
        s.PlayOneShot(c.clip);
        s.PlayOneShot(c.clip);
        EXPECT_FALSE(s.isPlaying());
        // The name was used four times, once by SetClip and three times by playing, so a count of
        // 1 shows the failure is remembered.
        EXPECT_EQ(capture.Count(c.logged), 1u) << "logged again on every play";
    }
}

// Content sets clips while a scene loads: a bad one is reported then, not
// when a player first triggers the sound.
TEST_F(AudioSourceTest, ClipsSetByContentLoadBeforeTheSceneStarts) {
    log::Capture capture;
    std::unique_ptr<Scene> scene = engine.NewScene("Level");
    AudioSource& s = scene->CreateObject("Gun").AddComponent<AudioSource>();
    // Sets the field by name through reflection. The error must be logged right here, before the
    // scene is activated.
    ASSERT_TRUE(SetField(s, "clip", Value("broken")).ok);
    EXPECT_EQ(capture.Count("broken.json"), 1u);
    engine.ActivateScene(std::move(scene));
    s.Play();
    EXPECT_EQ(capture.Count("broken.json"), 1u);
}

TEST_F(AudioSourceTest, PreloadLoadsEverySoundAndReportsTheBrokenOnes) {
    log::Capture capture;
    // The result counts only the sounds that loaded; the broken one is logged but not counted.
    EXPECT_EQ(AudioSystem::Of(engine).PreloadAll(), 3);  // tone_1s, blip, beep_stereo_22k
    EXPECT_EQ(capture.Count("broken.json: at /layers/0/frequency"), 1u);
    EXPECT_NE(AudioSystem::Of(engine).Clip("blip"), nullptr);
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsSounds) {
    AudioSource& s = NewSource("Tank", "tone_1s");
    s.SetLoop(true);
    s.Play();
    s.PlayOneShot("blip");
    engine.Destroy(s.gameObject());
    // One frame is too short for either sound to end by itself: the tone loops and blip needs six.
    // Only the destruction can have brought the voices to 0.
    Frames(1);
    EXPECT_EQ(mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, SpawnedCopiesHaveSourcesOfTheirOwn) {
    // A template is a pattern for copies and never sounds itself, even when Play is called on it
    // directly.
    GameObject& enemy = engine.activeScene().CreateTemplate("Soldier");
    AudioSource& original = enemy.AddComponent<AudioSource>();
    original.SetClip("tone_1s");
    original.SetLoop(true);
    original.SetPitch(1.5f);
    EXPECT_FALSE(original.isPlaying());
    original.Play();
    EXPECT_FALSE(original.isPlaying()) << "a template played";

    AudioSource& a = *engine.Instantiate(enemy).GetComponent<AudioSource>();
    AudioSource& b = *engine.Instantiate(enemy).GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(b.pitch(), 1.5f);
    a.Play();
    b.Play();
    a.Stop();
    // 120 frames are 2 s, while the clip at pitch 1.5 lasts about 0.67 s. That b still plays shows
    // its copy kept the loop setting and that stopping a did not touch it.
    Frames(120);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
}

TEST_F(AudioSourceTest, ScriptsAndTheRunnerReachItByName) {
    AudioSource& s = NewSource("Menu", "blip");
    EXPECT_TRUE(SetField(s, "mute", Value(true)).ok);
    // 3 is out of range and is held to 1, and the getter returns the limited value.
    EXPECT_TRUE(SetField(s, "volume", Value(3.0f)).ok);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);  // reads back as heard
    ASSERT_TRUE(CallOperation(s, "Play", {}).ok);
    // A named variable, because the span passed below only points at it.
    Value clip("tone_1s");
    ASSERT_TRUE(CallOperation(s, "PlayOneShot", std::span(&clip, 1)).ok);
    EXPECT_EQ(GetField(s, "isPlaying").value.ToString(), Value(true).ToString());
    EXPECT_EQ(GetField(s, "lastPlayed").value.As<std::string>(), "tone_1s");
    EXPECT_TRUE(s.mute());
}

// Sources kept across loads go on playing through a scene switch, and the
// engine's own teardown, with a sound still playing, is clean.
TEST(AudioSourceLifetime, KeptSourcesOutliveSceneSwitchesAndTheEngine) {
    auto engine = std::make_unique<Engine>();
    AudioSystem::Of(*engine).SetContentRoot(std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/audio");
    GameObject& g = engine->activeScene().CreateObject("Loader");
    AudioSource& kept = g.AddComponent<AudioSource>();
    kept.SetClip("tone_1s");
    kept.SetLoop(true);
    engine->KeepAcrossLoads(g);
    AudioSource& local = engine->activeScene().CreateObject("Local").AddComponent<AudioSource>();
    local.SetClip("tone_1s");
    local.SetLoop(true);
    kept.Play();
    local.Play();
    engine->ActivateScene(engine->NewScene("Next"));
    engine->Frame(kFrame);
    EXPECT_TRUE(kept.isPlaying());
    EXPECT_EQ(AudioSystem::Of(*engine).mixer().ActiveVoices(), 1);
    engine.reset();
}

}  // namespace
}  // namespace ss
