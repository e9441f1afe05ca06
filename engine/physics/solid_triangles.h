#pragma once
// Triangles of a primitive solid in its object's frame, wound so that
// cross(b - a, c - a) points out of the solid (what the navigation bake
// reads as up on a floor). Round solids are coarse: a collider needs the
// outline, not the look.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/solid_source.h"

namespace ss {

void AppendSolidTriangles(const PrimitiveSolid& solid, std::vector<glm::vec3>& vertices,
                          std::vector<uint32_t>& indices);

}  // namespace ss
