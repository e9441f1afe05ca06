#pragma once
// Small builders shared by the sound tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip_data.h"

namespace ss::test {

// A clip of `seconds` holding one constant value: the mixer's output then
// shows gain directly.
std::shared_ptr<const AudioClipData> ConstantClip(double seconds, float value = 0.5f);
// A clip whose sample i is i / size: shows where playback reads.
std::shared_ptr<const AudioClipData> RampClip(size_t size);

struct WavFormat {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int16_t blockAlignOverride = -1;
};
// A WAV file image with the given header and interleaved 16-bit samples.
std::vector<std::byte> MakeWav(const WavFormat& wav, const std::vector<int16_t>& samples);

}  // namespace ss::test
