#pragma once
// A synthesised sound described in content: layers of oscillators, each with
// its own pitch sweep, envelope and filter, summed into one clip. Recipes keep
// the game free of binary sound assets and make every clip reproducible.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class SweepCurve { Linear, Exponential };
enum class FilterType { None, LowPass, HighPass };

// A value that moves from `start` to `end` over the layer's length.
struct Sweep {
    float start = 440.0f;
    float end = 440.0f;
    SweepCurve curve = SweepCurve::Exponential;
};

// Times in seconds; `sustain` is a level (0..1). The release begins `release`
// seconds before the layer ends, from whatever level the envelope has then.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

struct Filter {
    FilterType type = FilterType::None;
    Sweep cutoff{1000.0f, 1000.0f, SweepCurve::Exponential};
};

// Periodic pitch wobble: `depth` in semitones, `rate` in Hz.
struct Vibrato {
    float rate = 0.0f;
    float depth = 0.0f;
};

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    // For noise: how often a new random value is drawn (lower is rumblier).
    Sweep frequency;
    float duty = 0.5f;  // square waves only
    float volume = 1.0f;
    float start = 0.0f;     // seconds from the start of the sound
    float duration = 0.0f;  // seconds; always set after parsing
    Envelope envelope;
    Filter filter;
    Vibrato vibrato;
    uint32_t seed = 1;  // noise only
};

struct SoundRecipe {
    std::string name;
    float duration = 0.0f;  // seconds; the longest layer end unless given
    float volume = 1.0f;
    std::vector<SoundLayer> layers;

    // Throws AudioError naming `fileName`, the place (line:column for syntax,
    // a JSON pointer for values) and what was expected.
    static SoundRecipe Parse(std::string_view text, std::string_view fileName);
    static SoundRecipe Load(const std::filesystem::path& path);

    // Limits a real recipe never comes near (the game's longest is 1.8 s with
    // 5 layers); together they bound the work of rendering one sound to
    // 16 x 10 s of samples, a tenth of a second.
    static constexpr float kMaxDuration = 10.0f;
    static constexpr size_t kMaxLayers = 16;
    static constexpr size_t kMaxFileBytes = 256u << 10;
};

}  // namespace ss
