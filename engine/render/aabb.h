#pragma once
// Axis-aligned bounds; an empty box has min > max and grows from nothing.
#include <cfloat>
#include <glm/glm.hpp>

namespace ss {

struct Aabb {
    glm::vec3 min{FLT_MAX};
    glm::vec3 max{-FLT_MAX};

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    void Grow(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Grow(const Aabb& other) {
        if (other.empty()) return;
        Grow(other.min);
        Grow(other.max);
    }
    // The box around this box once moved by `m` (exact for the corners).
    Aabb Transformed(const glm::mat4& m) const {
        if (empty()) return {};
        const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
        const glm::vec3 e = extents();
        const glm::mat3 abs_m(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])),
                              glm::abs(glm::vec3(m[2])));
        const glm::vec3 r = abs_m * e;
        return {c - r, c + r};
    }
};

}  // namespace ss
