#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_test_helpers.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace ss {
namespace {

// Points SDL at one of its stand-in outputs for the life of a test.
class ScopedEnv {
  public:
    // Keeps the name as a bare pointer, so it must outlive the object; string literals do. The old
    // value is copied, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again rather than left empty, since the
        // two can mean different things to SDL.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Waits in real time, since the device's thread moves the sound on; the bound
// only guards against a hang.
bool WaitUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // Giving up returns false, so the caller's EXPECT fails instead of the whole run hanging.
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(AudioDevice, WithoutAnOutputTheMixerStaysSilentAndSaysWhy) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    log::Capture capture;
    Mixer mixer;
    EXPECT_FALSE(mixer.OpenDevice());
    EXPECT_EQ(mixer.backend(), Mixer::Backend::Silent);
    EXPECT_TRUE(capture.Contains("Sound: no audio device")) << "nothing logged";
    // Play state still works.
    SoundSourceId s = mixer.CreateSource();
    mixer.PlayOneShot(s, test::ConstantClip(0.1));
    // Seven frames are about 0.117 s, just past the end of the 0.1 s clip.
    for (int i = 0; i < 7; ++i) mixer.Advance(1.0 / 60);
    EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST(AudioDevice, TheDeviceThreadPlaysSoundsToTheirEnd) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Mixer mixer;
    ASSERT_TRUE(mixer.OpenDevice());
    EXPECT_EQ(mixer.backend(), Mixer::Backend::Device);
    SoundSourceId s = mixer.CreateSource();
    auto clip = test::ConstantClip(0.05);
    // Watches the clip without keeping it alive. The test's own pointer is moved into the mixer
    // below, so the clip expires as soon as the mixer drops it.
    std::weak_ptr<const AudioClipData> watch = clip;
    mixer.PlayOneShot(s, std::move(clip));
    // Frames of game time do not move a sound the device plays.
    mixer.Advance(1.0);
    EXPECT_TRUE(WaitUntil([&] { return !mixer.IsPlaying(s); }));
    mixer.Advance(1.0 / 60);
    EXPECT_TRUE(watch.expired()) << "a finished sound kept its clip";
    mixer.CloseDevice();
    EXPECT_EQ(mixer.backend(), Mixer::Backend::Silent);
}

TEST(AudioDevice, WritesTheMixToTheOutput) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("steelstride_audio_" + std::to_string(::getpid()) + ".raw");
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
        ScopedEnv quiet("SDL_DISKAUDIODELAY", "0");
        Mixer mixer;
        ASSERT_TRUE(mixer.OpenDevice());
        SoundSourceId s = mixer.CreateSource();
        mixer.SetVolume(s, 0.5f);
        mixer.PlayOneShot(s, test::ConstantClip(0.2, 0.5f));
        EXPECT_TRUE(WaitUntil([&] { return !mixer.IsPlaying(s); }));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    std::filesystem::remove(file);
    // Stereo floats: the sound is there on both channels, at its gain times
    // the middle of the equal-power pan (a sound with no place).
    size_t loud = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        EXPECT_EQ(samples[i], samples[i + 1]);
        if (std::abs(samples[i] - 0.25f * 0.70710678f) < 1e-4f) ++loud;
    }
    EXPECT_GT(loud, size_t(0.15 * Mixer::kSampleRate));
}

}  // namespace
}  // namespace ss

namespace ss {
namespace {

// With the frames leading, a device open changes nothing the game sees: a
// sound starts, runs and ends with the frames exactly as on the silent
// mixer, however far the device's own thread has played it.
TEST(AudioDevice, WhenTheFramesLeadSoundsEndWithTheFramesAsHeadless) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    struct Case {
        double seconds;
        float pitch;
        bool loop;
    };
    for (const Case c : {Case{0.1, 1.0f, false}, Case{0.25, 2.0f, false}, Case{0.05, 1.0f, true}}) {
        SCOPED_TRACE(c.seconds);
        Mixer silent, device;
        device.LetFramesLead(true);
        ASSERT_TRUE(device.OpenDevice());
        SoundSourceId a = silent.CreateSource(), b = device.CreateSource();
        for (auto [mixer, id] : {std::pair{&silent, a}, std::pair{&device, b}}) {
            mixer->SetClip(id, test::ConstantClip(c.seconds));
            mixer->SetPitch(id, c.pitch);
            mixer->SetLoop(id, c.loop);
            ASSERT_TRUE(mixer->Play(id));
        }
        for (int frame = 1; frame <= 30; ++frame) {
            // The device's thread gets its chance to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            silent.Advance(1.0 / 60);
            device.Advance(1.0 / 60);
            ASSERT_EQ(device.IsPlaying(b), silent.IsPlaying(a)) << "frame " << frame;
            ASSERT_EQ(device.Time(b), silent.Time(a)) << "frame " << frame;
        }
        EXPECT_EQ(device.IsPlaying(b), c.loop);
        device.CloseDevice();
    }
}

}  // namespace
}  // namespace ss
