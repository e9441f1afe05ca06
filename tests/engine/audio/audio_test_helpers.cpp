#include "engine/audio/audio_test_helpers.h"

#include <cstring>
#include <string>

namespace ss::test {

std::shared_ptr<const AudioClipData> ConstantClip(double seconds, float value) {
    auto clip = std::make_shared<AudioClipData>();
    clip->name = "constant";
    // Adding 0.5 rounds to the nearest sample, so 0.01 s gives 441 even if the product lands just
    // below it.
    clip->samples.assign(static_cast<size_t>(seconds * AudioClipData::kSampleRate + 0.5), value);
    return clip;
}

std::shared_ptr<const AudioClipData> RampClip(size_t size) {
    auto clip = std::make_shared<AudioClipData>();
    clip->name = "ramp";
    for (size_t i = 0; i < size; ++i) clip->samples.push_back(static_cast<float>(i) / size);
    return clip;
}

namespace {
void Put(std::vector<std::byte>& out, const void* data, size_t n) {
    // Grown then copied into: GCC 12 misreads an insert of a few bytes as an
    // overflow and warns.
    if (n == 0) return;  // an empty sample list has no data pointer to copy from
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, data, n);
}
void Put16(std::vector<std::byte>& out, uint16_t v) {
    Put(out, &v, 2);
}
void Put32(std::vector<std::byte>& out, uint32_t v) {
    Put(out, &v, 4);
}
}  // namespace

std::vector<std::byte> MakeWav(const WavFormat& wav, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t align = wav.blockAlignOverride >= 0
                               ? static_cast<uint16_t>(wav.blockAlignOverride)
                               : static_cast<uint16_t>(wav.channels * wav.bits / 8);
    std::vector<std::byte> out;
    Put(out, "RIFF", 4);
    Put32(out, 4 + 8 + 16 + 8 + dataBytes);
    Put(out, "WAVE", 4);
    Put(out, "fmt ", 4);
    Put32(out, 16);
    Put16(out, wav.format);
    Put16(out, wav.channels);
    Put32(out, wav.rate);
    Put32(out, wav.rate * align);
    Put16(out, align);
    Put16(out, wav.bits);
    Put(out, "data", 4);
    Put32(out, dataBytes);
    Put(out, samples.data(), dataBytes);
    return out;
}

}  // namespace ss::test
