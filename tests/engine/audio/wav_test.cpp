#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/audio_test_helpers.h"

namespace ss {
namespace {

using test::MakeWav;
using test::WavFormat;

AudioClipData Decode(const std::vector<std::byte>& bytes) {
    return AudioClipData::FromWav(bytes, "sounds/test.wav");
}

TEST(WavLoad, MonoSixteenBitBecomesFloats) {
    AudioClipData clip = Decode(MakeWav({}, {0, 16384, -32768, 32767}));
    EXPECT_EQ(clip.name, "test");
    ASSERT_EQ(clip.samples.size(), 4u);
    // Samples are divided by 32768: 16384 gives 0.5 and -32768 gives exactly -1, while 32767 gives
    // 0.99997, which is why that one needs a tolerance.
    EXPECT_FLOAT_EQ(clip.samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip.samples[2], -1.0f);
    EXPECT_NEAR(clip.samples[3], 1.0f, 1e-4f);
}

TEST(WavLoad, StereoIsMixedDownToMono) {
    WavFormat wav;
    wav.channels = 2;
    AudioClipData clip = Decode(MakeWav(wav, {16384, 0, -16384, -16384}));
    ASSERT_EQ(clip.samples.size(), 2u);
    EXPECT_FLOAT_EQ(clip.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(clip.samples[1], -0.5f);
}

TEST(WavLoad, OtherRatesAreResampledKeepingLengthAndPitch) {
    WavFormat wav;
    wav.rate = 22050;
    std::vector<int16_t> tone;
    for (int i = 0; i < 22050; ++i)
        tone.push_back(int16_t(std::lround(16000 * std::sin(2 * M_PI * 500 * i / 22050.0))));
    AudioClipData clip = Decode(MakeWav(wav, tone));
    EXPECT_NEAR(clip.Length(), 1.0, 1e-4);
    int rising = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i)
        rising += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
    EXPECT_NEAR(rising, 500, 2);
}

TEST(WavLoad, SkipsUnknownChunksAndOddPadding) {
    std::vector<std::byte> bytes = MakeWav({}, {1000, 2000});
    // Insert a 3-byte "LIST" chunk (padded to 4) between "fmt " and "data".
    const size_t afterFmt = 12 + 8 + 16;
    // The size field says 3 but four bytes follow. A decoder that advanced by 3 would read the
    // next chunk header one byte early and miss "data".
    const unsigned char list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + afterFmt, reinterpret_cast<const std::byte*>(list),
                 reinterpret_cast<const std::byte*>(list) + sizeof(list));
    AudioClipData clip = Decode(bytes);
    ASSERT_EQ(clip.samples.size(), 2u);
    EXPECT_NEAR(clip.samples[1], 2000 / 32768.0f, 1e-6f);
}

TEST(WavLoad, RefusesWhatItCannotPlaySayingWhy) {
    auto wav = [](auto change) {
        WavFormat s;
        change(s);
        return s;
    };
    std::vector<std::byte> truncated = MakeWav({}, {1, 2, 3, 4, 5, 6});
    truncated.resize(truncated.size() - 5);
    std::vector<std::byte> notWave = MakeWav({}, {1});
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    std::vector<std::byte> noData = MakeWav({}, {});
    noData.resize(12 + 8 + 16);

    struct Case {
        std::vector<std::byte> bytes;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {{}, "not a WAV file (no RIFF header)"},
        {notWave, "RIFF but not WAVE"},
        {MakeWav(wav([](WavFormat& s) { s.format = 3; }), {1}), "32-bit float"},
        {MakeWav(wav([](WavFormat& s) { s.bits = 8; }), {1}), "8-bit PCM"},
        {MakeWav(wav([](WavFormat& s) { s.bits = 24; }), {1, 2, 3}), "24-bit PCM"},
        {MakeWav(wav([](WavFormat& s) { s.channels = 6; }), {1, 2, 3, 4, 5, 6}),
         "channel count (6)"},
        {MakeWav(wav([](WavFormat& s) { s.rate = 1000; }), {1}), "sample rate (1000 Hz)"},
        {MakeWav(wav([](WavFormat& s) { s.blockAlignOverride = 4; }), {1, 2}), "block size 4"},
        {truncated, "claims 12 bytes but only 7 remain"},
        {noData, "no \"data\" chunk"},
        {MakeWav({}, {}), "holds no samples"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        try {
            Decode(cases[i].bytes);
            ADD_FAILURE() << "accepted";
        } catch (const AudioError& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("sounds/test.wav: ", 0), 0u) << m;
            EXPECT_NE(m.find(cases[i].fragment), std::string::npos) << m;
        }
    }
}

TEST(WavLoad, ReadsAFileAndNamesAMissingOne) {
    const std::string dir = std::string(STEELSTRIDE_TEST_DIR) + "/fixtures/audio/sounds/";
    AudioClipData clip = AudioClipData::Load(dir + "beep_stereo_22k.wav");
    EXPECT_EQ(clip.name, "beep_stereo_22k");
    EXPECT_NEAR(clip.Length(), 0.1, 1e-3);
    EXPECT_GT(*std::max_element(clip.samples.begin(), clip.samples.end()), 0.2f);
    try {
        AudioClipData::Load(dir + "missing.wav");
        FAIL();
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.wav: cannot open"), std::string::npos);
    }
    // A device never ends; it is refused before a byte is read.
    try {
        AudioClipData::LoadWav("/dev/zero");
        FAIL();
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/zero: cannot open the sound file: it is a "
                                             "character device, not a regular file"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace ss
