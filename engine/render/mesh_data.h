#pragma once
// Geometry on the CPU side, before it is uploaded: what the primitive
// generators make and what static batching merges. Triangles list their
// corners so that cross(b - a, c - a) points out of the surface; in the
// left-handed world that makes front faces clockwise on screen.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/aabb.h"

namespace ss {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    Aabb Bounds() const;
    size_t triangleCount() const { return indices.size() / 3; }
    // Adds `source` moved by `transform`: normals follow the inverse
    // transpose and a mirroring transform keeps faces facing out.
    void Append(const MeshData& source, const glm::mat4& transform);
};

}  // namespace ss
