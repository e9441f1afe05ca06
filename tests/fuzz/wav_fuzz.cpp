// WAV files from bytes: a clip is read (or refused with an error naming the
// file) and what is read is samples in -1..1 at the mixer's rate.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/audio_clip_data.h"
#include "engine/audio/audio_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    ss::AudioClipData clip;
    try {
        clip = ss::AudioClipData::FromWav(bytes, "fuzz.wav");
    } catch (const ss::AudioError&) {
        return 0;
    }
    for (float s : clip.samples)
        if (!(s >= -1.0f && s <= 1.0f)) __builtin_trap();
    return 0;
}
