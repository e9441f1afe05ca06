#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace ss {

PeakLimiter::PeakLimiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {}

void PeakLimiter::Process(float* left, float* right, size_t frames) {
    float g = gain_;
    for (size_t i = 0; i < frames; ++i) {
        float l = left[i];
        float r = right ? right[i] : 0.0f;
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        const float peak = std::max(std::abs(l), std::abs(r));
        // Recover first, then never let this frame pass the ceiling.
        g += (1.0f - g) * release_;
        if (g > 0.9999f) g = 1.0f;
        if (peak * g > kCeiling) g = kCeiling / peak;
        // The product can round a hair above the ceiling; it may not pass it.
        left[i] = std::clamp(l * g, -kCeiling, kCeiling);
        if (right) right[i] = std::clamp(r * g, -kCeiling, kCeiling);
    }
    gain_ = g;
}

}  // namespace ss
