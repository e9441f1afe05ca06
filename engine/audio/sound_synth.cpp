/*
 * Mixes the layers of a recipe into one mono buffer of float samples. Render sizes the buffer,
 * lets RenderLayer add each layer to it, then applies the overall volume and lowers the result if
 * it peaks too high. Within a layer, each sample goes from oscillator to filter to envelope, with
 * phase, filter state and held noise value carried from one sample to the next.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ss {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Here u runs from 0 to 1. From 100 to 400, the halfway value is 250 on the linear curve and 200
// on the exponential one, which covers equal musical intervals in equal times. The exponential
// form needs a nonzero start.
double SweepAt(const Sweep& s, double u) {
    if (s.start == s.end) return s.start;
    if (s.curve == SweepCurve::Linear) return s.start + (s.end - s.start) * u;
    return s.start * std::pow(static_cast<double>(s.end) / s.start, u);
}

// Level of an envelope `t` seconds into a note that lasts `length` seconds.
double EnvelopeAt(const Envelope& e, double t, double length) {
    // Level before any release. A zero attack or decay fails its comparison, so neither division
    // can be by zero.
    auto held = [&](double time) {
        if (time < e.attack) return time / e.attack;
        time -= e.attack;
        if (time < e.decay) return 1.0 - (1.0 - e.sustain) * (time / e.decay);
        return static_cast<double>(e.sustain);
    };
    double releaseStart = std::max(0.0, length - e.release);
    if (t < releaseStart || e.release <= 0) return held(t);
    // The fade begins at the level reached by then, even in mid-attack, so there is no jump: with
    // a 0.2 s attack and a release starting at 0.05 s, it falls from 0.25.
    double fromLevel = held(releaseStart);
    return fromLevel * std::max(0.0, 1.0 - (t - releaseStart) / e.release);
}

// Softens the step of a naive square or saw so that high notes do not fold
// back into harsh inharmonic tones (polynomial band-limited step).
double PolyBlep(double phase, double dt) {
    // The correction runs from -1 to 0 just after the wrap and from 0 to 1 just before it.
    // Subtracted from the saw, it brings both sides of the jump to 0; elsewhere it is 0.
    if (phase < dt) {
        double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Small fixed generator so that noise is the same on every run and platform.
class NoiseSource {
  public:
    explicit NoiseSource(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the weaker low bits and maps the remaining 24 to the range from -1 up to, but not
        // including, 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

  private:
    uint32_t state_;
};

}  // namespace

void SoundSynth::RenderLayer(const SoundLayer& layer, int sampleRate, std::vector<float>& out) {
    const size_t first = static_cast<size_t>(std::lround(layer.start * sampleRate));
    const size_t count = static_cast<size_t>(std::lround(layer.duration * sampleRate));
    if (first >= out.size()) return;
    const size_t n = std::min(count, out.size() - first);
    // Taken from the full count, not the clipped n, so a layer cut off by the buffer keeps its
    // envelope and sweep timing.
    const double length = static_cast<double>(count) / sampleRate;
    const double nyquist = sampleRate * 0.5;

    NoiseSource noise(layer.seed);
    double held = noise.Next();
    double phase = 0.0;
    double low = 0.0;  // one-pole filter state

    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        double freq = SweepAt(layer.frequency, u);
        if (layer.vibrato.depth > 0 && layer.vibrato.rate > 0) {
            freq *=
                std::exp2(layer.vibrato.depth / 12.0 * std::sin(kTwoPi * layer.vibrato.rate * t));
        }
        // The cap allows at most one wrap per sample, so a single subtraction below brings the
        // phase back under 1.
        const double dt = std::min(freq / sampleRate, 1.0);

        double x = 0.0;
        switch (layer.wave) {
            case Waveform::Sine:
                x = std::sin(kTwoPi * phase);
                break;
            case Waveform::Saw:
                x = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Waveform::Square: {
                x = phase < layer.duty ? 1.0 : -1.0;
                x += PolyBlep(phase, dt);
                // The falling edge sits at the duty point, so the phase is shifted to make that
                // point 0 and the correction has the opposite sign.
                x -= PolyBlep(std::fmod(phase + 1.0 - layer.duty, 1.0), dt);
                break;
            }
            case Waveform::Triangle:
                x = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Waveform::Noise:
                x = held;
                break;
        }

        // Phase is accumulated, not computed from t, so the wave stays continuous while the
        // frequency moves.
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (layer.wave == Waveform::Noise) held = noise.Next();
        }

        if (layer.filter.type != FilterType::None) {
            const double cutoff = std::min(SweepAt(layer.filter.cutoff, u), nyquist * 0.99);
            // Share of the gap to the input closed per sample: a 1000 Hz cutoff at 44100 gives
            // about 0.13. The high-pass is what the low-pass leaves over.
            const double a = 1.0 - std::exp(-kTwoPi * cutoff / sampleRate);
            low += a * (x - low);
            x = layer.filter.type == FilterType::LowPass ? low : x - low;
        }

        // Envelope and volume come after the filter, so its lingering state cannot outlast the
        // fade.
        out[first + i] +=
            static_cast<float>(x * EnvelopeAt(layer.envelope, t, length) * layer.volume);
    }
}

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
    const size_t total = static_cast<size_t>(std::lround(recipe.duration * sampleRate));
    // At least one sample, so even a zero duration yields a non-empty buffer.
    std::vector<float> out(std::max<size_t>(total, 1), 0.0f);
    for (const SoundLayer& layer : recipe.layers) RenderLayer(layer, sampleRate, out);

    float peak = 0.0f;
    for (float& s : out) {
        s *= recipe.volume;
        peak = std::max(peak, std::abs(s));
    }
    // Layers that add up past full scale are brought back under it as a whole,
    // which keeps the mix's balance; hard clipping would add harsh distortion.
    constexpr float kCeiling = 0.98f;
    // A peak of 1.96 halves every sample; a quieter mix is left alone, not raised.
    if (peak > kCeiling) {
        const float scale = kCeiling / peak;
        for (float& s : out) s *= scale;
    }
    return out;
}

}  // namespace ss
