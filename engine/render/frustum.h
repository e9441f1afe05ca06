#pragma once
// The six planes of a view volume, for culling bounds before they cost a draw.
#include <array>
#include <glm/glm.hpp>

#include "engine/render/aabb.h"

namespace ss {

class Frustum {
  public:
    Frustum() = default;
    // From a projection * view matrix whose clip depth runs from -w to w.
    explicit Frustum(const glm::mat4& viewProjection);

    // True when some part of the box may be inside; an empty box never is.
    bool Intersects(const Aabb& box) const;

  private:
    // Inside where dot(xyz, p) + w >= 0.
    std::array<glm::vec4, 6> planes_{};
};

}  // namespace ss
