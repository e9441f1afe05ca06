#pragma once
// The samples of one sound: mono floats in -1..1 at the mixer's rate. Every
// source (recipe or WAV) is converted to this at load, so mixing never has to
// convert formats or rates.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace ss {

struct SoundRecipe;

struct AudioClipData {
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::vector<float> samples;

    double Length() const { return static_cast<double>(samples.size()) / kSampleRate; }

    // Deterministic: the same recipe gives the same samples, bit for bit.
    static AudioClipData FromRecipe(const SoundRecipe& recipe);
    // 16-bit PCM, mono or stereo (mixed down), any common rate (resampled).
    // Throws AudioError naming `fileName` and what is wrong with the data.
    static AudioClipData FromWav(std::span<const std::byte> bytes, std::string_view fileName);
    static AudioClipData LoadWav(const std::filesystem::path& path);
    // A recipe for ".json", a WAV otherwise.
    static AudioClipData Load(const std::filesystem::path& path);
};

}  // namespace ss
