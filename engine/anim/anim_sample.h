#pragma once
// Sampling key-frame curves: linear between keys (rotations as normalised
// quaternion blends, which the pose normalises), held before the first key
// and after the last; the active flag steps at its keys.
#include <algorithm>

#include "engine/anim/anim_controller.h"

namespace ss::anim {

inline glm::vec4 Sample(const AnimCurve& c, float t) {
    const size_t n = c.times.size();
    if (n == 1 || t <= c.times.front()) return c.values.front();
    if (t >= c.times.back()) return c.values.back();
    // Few keys per curve: a forward scan beats a binary search here.
    size_t k = 1;
    while (c.times[k] < t) ++k;
    const float t0 = c.times[k - 1], t1 = c.times[k];
    if (c.step) return t >= t1 ? c.values[k] : c.values[k - 1];
    const float f = (t - t0) / (t1 - t0);
    return c.values[k - 1] + (c.values[k] - c.values[k - 1]) * f;
}

inline glm::vec3 SampleMotion(const AnimClip& clip, float t) {
    const auto& times = clip.motionTimes;
    const auto& values = clip.motionValues;
    if (times.empty()) return glm::vec3(0.0f);
    if (times.size() == 1 || t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    size_t k = 1;
    while (times[k] < t) ++k;
    const float f = (t - times[k - 1]) / (times[k] - times[k - 1]);
    return values[k - 1] + (values[k] - values[k - 1]) * f;
}

}  // namespace ss::anim
