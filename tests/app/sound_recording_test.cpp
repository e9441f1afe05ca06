// `--record-sound FILE`: a headless scenario's sound written as a 16-bit
// stereo WAV of the run's length, with its log line; a window run or a
// plain run of the window is refused before anything plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/app_test_helpers.h"

namespace ss::test {
namespace {

TEST(SoundRecording, AHeadlessScenarioIsWrittenAsAStereoWavOfItsLength) {
    TempDir dir;
    const std::string wav = dir.Path("run.wav");
    // Level select's click, then a second of the menu's music.
    const std::string script = dir.Write("s.scn", "store-clear\nload MainMenu\nframes 2\nwait 1\n");
    const RunResult r = RunBinary({"--scenario", script, "--record-sound", wav});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::ifstream in(wav, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0, dataBytes = 0;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&bits, bytes.data() + 34, 2);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(dataBytes + 44, bytes.size());
    // 62 frames of 1/60 s, in whole frames of sound.
    EXPECT_NEAR(dataBytes / 4.0, 62.0 / 60.0 * 44100, 2.0);
    // The theme plays: not a silent file.
    int loud = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        loud += std::abs(int{s}) > 300;
    }
    EXPECT_GT(loud, 1000);
    EXPECT_NE(r.out.find("sound recording: 1 s, 0 samples at full scale, in " + wav),
              std::string::npos)
        << r.out << r.err;
}

TEST(SoundRecording, IsRefusedWhereTheRunHasAWindow) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--record-sound", dir.Path("a.wav")},
          std::vector<std::string>{"--scenario", dir.Write("s.scn", "wait 1\n"), "--window",
                                   "--record-sound", dir.Path("b.wav")}}) {
        const RunResult r = RunBinary(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find("--record-sound records a headless run"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path("a.wav")));
}

}  // namespace
}  // namespace ss::test
