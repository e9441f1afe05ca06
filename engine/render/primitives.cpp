/*
 * Generates boxes, spheres, cylinders, capsules and planes centred on the origin, with normals and
 * texture coordinates. Each generator pushes vertices first and then joins them through Triangle,
 * which reads their positions and normals to settle the winding. Curved shapes and planes are
 * grids of rows passed to JoinRows, and cylinders add a Cap at each end.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace ss::primitives {
namespace {

// Emits a triangle in the order that makes it face the way its corners'
// normals point, so every generator shares one winding rule. Triangles that
// collapse to a point (at a pole) are dropped.
void Triangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = mesh.vertices[a];
    const Vertex& vb = mesh.vertices[b];
    const Vertex& vc = mesh.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // This is the squared length of the cross product, so very small triangles go as well as
    // collapsed ones: legs of 0.0005 give 6.25e-14.
    if (glm::dot(face, face) < 1e-12f) return;
    // The sum of the three normals stands for the outward side; a face pointing against it has its
    // last two corners swapped.
    const bool outward = glm::dot(face, va.normal + vb.normal + vc.normal) >= 0.0f;
    mesh.indices.insert(mesh.indices.end(), {a, outward ? b : c, outward ? c : b});
}

// Rows of `columns + 1` vertices each, joined into quads row by row.
void JoinRows(MeshData& mesh, uint32_t first, int rows, int columns) {
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With first 0, 3 columns and a stride of 4, row 1 and column 2 give a = 6, b = 7, d =
            // 10, e = 11, hence triangles (6, 7, 11) and (6, 11, 10).
            const uint32_t a = first + r * stride + c;
            const uint32_t b = a + 1;
            const uint32_t d = a + stride;
            const uint32_t e = d + 1;
            Triangle(mesh, a, b, e);
            Triangle(mesh, a, e, d);
        }
    }
}

// A disc at height y facing `up ? +Y : -Y`.
void Cap(MeshData& mesh, float radius, float y, bool up, int segments) {
    // Read before the push, so it is the index of the middle vertex, and the rim starts right
    // after it.
    const auto center = static_cast<uint32_t>(mesh.vertices.size());
    const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    // The rim's first point is repeated at the end, so the fan below closes without wrapping its
    // index.
    for (int s = 0; s <= segments; ++s) {
        const float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
        const float x = std::cos(theta), z = std::sin(theta);
        mesh.vertices.push_back(
            {{radius * x, y, radius * z}, normal, {0.5f + 0.5f * x, 0.5f + 0.5f * z}});
    }
    for (int s = 0; s < segments; ++s) Triangle(mesh, center, center + 1 + s, center + 2 + s);
}

}  // namespace

MeshData Box(const glm::vec3& size) {
    struct Face {
        glm::vec3 normal, right, up;
    };
    // Right and up as seen from outside the face.
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    const glm::vec3 half = size * 0.5f;
    MeshData mesh;
    // Each face has its own four corners, because a shared corner could not hold three flat
    // normals: 6 * 4 vertices and 6 * 2 * 3 indices.
    mesh.vertices.reserve(24);
    mesh.indices.reserve(36);
    for (const Face& f : kFaces) {
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            // The sum has 1 or -1 on each axis, which half then scales. For size (2, 4, 6), corner
            // (-1, 1) of the +X face is (1, 1, -1) * (1, 2, 3) = (1, 2, -3).
            const glm::vec3 p = (f.normal + f.right * c.x + f.up * c.y) * half;
            mesh.vertices.push_back({p, f.normal, (c + 1.0f) * 0.5f});
        }
        Triangle(mesh, base, base + 1, base + 2);
        Triangle(mesh, base, base + 2, base + 3);
    }
    return mesh;
}

MeshData Sphere(float radius, int segments, int rings) {
    // Fewer than three segments or two rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData mesh;
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / rings;
        // The last column repeats the first position with u = 1, so the texture does not run
        // backwards across the seam. Pole rows also hold a full set of vertices, whose collapsed
        // triangles are dropped by Triangle.
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            mesh.vertices.push_back(
                {n * radius,
                 n,
                 {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings}});
        }
    }
    JoinRows(mesh, 0, rings + 1, segments);
    return mesh;
}

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    MeshData mesh;
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? half : -half;
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
            // Side normals are horizontal, so the caps cannot share these vertices and Cap adds
            // its own rims.
            const glm::vec3 n(std::cos(theta), 0.0f, std::sin(theta));
            mesh.vertices.push_back({{n.x * radius, y, n.z * radius},
                                     n,
                                     {static_cast<float>(s) / segments, row == 0 ? 1.0f : 0.0f}});
        }
    }
    JoinRows(mesh, 0, 2, segments);
    Cap(mesh, radius, half, true, segments);
    Cap(mesh, radius, -half, false, segments);
    return mesh;
}

MeshData Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    // Rings are shared between the two halves, and an odd one is dropped: 8 or 9 gives 4 each.
    const int hemiRings = std::max(rings / 2, 1);
    // Height includes both round ends: height 2 and radius 0.5 leave a half shaft of 0.5. A height
    // below the diameter gives a plain sphere that is taller than asked.
    const float shaft = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    const float total = 2.0f * (shaft + radius);
    MeshData mesh;
    // Top hemisphere from the pole to the equator, then the bottom one; the
    // two equator rows joined make the straight part.
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= hemiRings; ++r) {
            // The first half sweeps from 0 to a quarter turn, the second from there to a half
            // turn, so both contain an equator row.
            const float phi = glm::half_pi<float>() *
                              (static_cast<float>(r) / hemiRings + static_cast<float>(half));
            const float offset = half == 0 ? shaft : -shaft;
            for (int s = 0; s <= segments; ++s) {
                const float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
                const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                                  std::sin(phi) * std::sin(theta));
                const glm::vec3 p = n * radius + glm::vec3(0.0f, offset, 0.0f);
                // v follows height, 0 at the bottom and 1 at the top, so the texture is not
                // stretched along the shaft. In the example above, the upper equator at y = 0.5
                // gets 0.75.
                mesh.vertices.push_back(
                    {p, n, {static_cast<float>(s) / segments, 0.5f + p.y / total}});
            }
        }
    }
    // With no shaft the two equator rows coincide, and the triangles between them are dropped as
    // collapsed.
    JoinRows(mesh, 0, 2 * (hemiRings + 1), segments);
    return mesh;
}

MeshData Plane(float width, float depth, int cells) {
    cells = std::max(cells, 1);
    MeshData mesh;
    for (int row = 0; row <= cells; ++row) {
        const float v = static_cast<float>(row) / cells;
        for (int column = 0; column <= cells; ++column) {
            const float u = static_cast<float>(column) / cells;
            mesh.vertices.push_back(
                {{(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0.0f, 1.0f, 0.0f}, {u, v}});
        }
    }
    // Cells count along both sides, so 4 cells make 25 vertices and 32 triangles.
    JoinRows(mesh, 0, cells + 1, cells);
    return mesh;
}

}  // namespace ss::primitives
