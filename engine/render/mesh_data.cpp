/*
 * Computes bounds and merges one mesh into another under a transform, keeping normals and winding
 * consistent.
 */
#include "engine/render/mesh_data.h"

namespace ss {

Aabb MeshData::Bounds() const {
    Aabb box;
    for (const Vertex& v : vertices) box.Grow(v.position);
    return box;
}

void MeshData::Append(const MeshData& source, const glm::mat4& transform) {
    // Taken before vertices are added: appending to a mesh of 24 turns source index 3 into 27.
    const auto base = static_cast<uint32_t>(vertices.size());
    const glm::mat3 linear(transform);
    // Keeps normals perpendicular under uneven scale, but not unit length, hence the division
    // below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    vertices.reserve(vertices.size() + source.vertices.size());
    for (const Vertex& v : source.vertices) {
        Vertex out = v;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float length = glm::length(n);
        out.normal = length > 0.0f ? n / length : v.normal;
        vertices.push_back(out);
    }
    // A negative determinant reverses winding, so the last two corners are swapped to keep faces
    // outward.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    indices.reserve(indices.size() + source.indices.size());
    for (size_t i = 0; i + 2 < source.indices.size(); i += 3) {
        indices.push_back(base + source.indices[i]);
        indices.push_back(base + source.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + source.indices[mirrored ? i + 1 : i + 2]);
    }
}

}  // namespace ss
