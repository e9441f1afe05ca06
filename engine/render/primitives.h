#pragma once
// Primitive meshes made in code, centred on the origin, +Y up, in the sizes
// the content's figures and districts are measured against (unit box, sphere
// of radius 0.5, cylinder and capsule 2 tall, plane 10 x 10).
#include <glm/glm.hpp>

#include "engine/render/mesh_data.h"

namespace ss::primitives {

MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Along Y, with flat caps.
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Along Y; `height` is the whole length, caps included (at least 2 x radius).
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 16);
// In the XZ plane facing +Y, split into cells x cells squares.
MeshData Plane(float width = 10.0f, float depth = 10.0f, int cells = 1);

}  // namespace ss::primitives
