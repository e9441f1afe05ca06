/*
 * Gathers triangles for a bake in flat arrays, three floats to a vertex and three indices to a
 * triangle, and widens a bounding box with each vertex. The larger shapes are built from AddVertex
 * and AddTriangle, with their indices shifted past the vertices already held. The order of a
 * triangle's corners matters, because Recast counts only faces turned upwards as walkable.
 */
#include "engine/nav/nav_geometry.h"

#include <cmath>

namespace ss {

int NavGeometry::AddVertex(glm::vec3 v) {
    if (vertices_.empty()) {
        // The first vertex sets both corners; taking min and max against a preset value would pull
        // that value into the box.
        boundsMin_ = v;
        boundsMax_ = v;
    } else {
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
    vertices_.push_back(v.x);
    vertices_.push_back(v.y);
    vertices_.push_back(v.z);
    return vertexCount() - 1;
}

// Indices are stored unchecked, so the caller must pass vertices that exist.
void NavGeometry::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

bool NavGeometry::AddTriangles(const std::vector<glm::vec3>& vertices,
                               const std::vector<int>& indices) {
    if (indices.size() % 3 != 0) return false;
    // All indices are checked before anything is added, so a false return leaves the geometry as
    // it was.
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) return false;
    }
    // With 8 vertices already held, index 2 of the new list becomes 10.
    const int base = vertexCount();
    for (const glm::vec3& v : vertices) AddVertex(v);
    for (size_t i = 0; i < indices.size(); i += 3) {
        AddTriangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
    return true;
}

void NavGeometry::AddBox(glm::vec3 center, glm::vec3 halfExtents, float yaw) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    auto corner = [&](float sx, float sy, float sz) {
        // Scaled first, then turned about the y axis by yaw in radians: at a quarter turn (1, 0,
        // 0) becomes (0, 0, -1). Heights are unaffected, so the top stays level.
        const glm::vec3 local(sx * halfExtents.x, sy * halfExtents.y, sz * halfExtents.z);
        return center + glm::vec3(c * local.x + s * local.z, local.y, -s * local.x + c * local.z);
    };
    // Bottom 0..3, top 4..7, both in the order (-x,-z) (+x,-z) (+x,+z) (-x,+z).
    const int b = AddVertex(corner(-1, -1, -1));
    AddVertex(corner(1, -1, -1));
    AddVertex(corner(1, -1, 1));
    AddVertex(corner(-1, -1, 1));
    AddVertex(corner(-1, 1, -1));
    AddVertex(corner(1, 1, -1));
    AddVertex(corner(1, 1, 1));
    AddVertex(corner(-1, 1, 1));
    // Recast takes counter-clockwise seen from outside with y up, which for
    // the top face means the order (-x,-z) (-x,+z) (+x,+z).
    const int faces[6][4] = {
        {4, 7, 6, 5},  // top
        {0, 1, 2, 3},  // bottom
        {0, 4, 5, 1},  // -z
        {2, 6, 7, 3},  // +z
        {1, 5, 6, 2},  // +x
        {3, 7, 4, 0},  // -x
    };
    for (const auto& f : faces) {
        // Both halves keep the face's winding: the top becomes 4, 7, 6 and 4, 6, 5.
        AddTriangle(b + f[0], b + f[1], b + f[2]);
        AddTriangle(b + f[0], b + f[2], b + f[3]);
    }
}

void NavGeometry::AddQuad(glm::vec3 center, float sizeX, float sizeZ) {
    const float hx = sizeX * 0.5f;
    const float hz = sizeZ * 0.5f;
    const int b = AddVertex(center + glm::vec3(-hx, 0, -hz));
    AddVertex(center + glm::vec3(hx, 0, -hz));
    AddVertex(center + glm::vec3(hx, 0, hz));
    AddVertex(center + glm::vec3(-hx, 0, hz));
    // The same corner order as the top of a box, so the quad faces up.
    AddTriangle(b + 0, b + 3, b + 2);
    AddTriangle(b + 0, b + 2, b + 1);
}

}  // namespace ss
