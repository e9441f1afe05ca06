#pragma once
// The mixer's last stage: a peak limiter on the summed output, so that no
// number of loud sounds at once ever reaches full scale. When a frame would
// pass the ceiling the gain drops at once to hold it there (no look-ahead,
// so no added latency, and no overshoot); it then recovers slowly towards
// 1, so the limited stretch sounds quieter instead of cut flat (crackle).
// Both channels share one gain, so a limited sound keeps its place in the
// stereo picture. Sound under the ceiling, with the gain recovered, passes
// untouched. No allocation; the state is one float.
#include <cstddef>

namespace ss {

class PeakLimiter {
  public:
    // The highest magnitude the output reaches: about -0.45 dB of full scale,
    // so 16-bit output stays below 32767.
    static constexpr float kCeiling = 0.95f;
    // Seconds for the gain to recover most (63 %) of the way back to 1.
    static constexpr float kReleaseSeconds = 0.15f;

    explicit PeakLimiter(int sampleRate);

    // Limits `frames` frames in place: `left` alone (mono) or with `right`.
    // Values that are not numbers come out as silence.
    void Process(float* left, float* right, size_t frames);
    // The gain now applied (1: not limiting).
    float gain() const { return gain_; }

  private:
    float release_;  // share of the gap to 1 closed per frame
    float gain_ = 1.0f;
};

}  // namespace ss
