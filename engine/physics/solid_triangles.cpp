#include "engine/physics/solid_triangles.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace ss {

namespace {

constexpr int kRoundSegments = 12;
constexpr int kSphereRings = 6;
constexpr float kPi = 3.14159265f;

struct Ring {
    float radius;
    float y;
};

// A solid turned about the vertical axis from rings listed bottom to top;
// a ring of radius 0 is a single pole vertex.
void AppendTurned(const std::vector<Ring>& rings, const PrimitiveSolid& s,
                  std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    std::vector<uint32_t> start(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        start[r] = static_cast<uint32_t>(vertices.size()) - base;
        const int count = rings[r].radius == 0.0f ? 1 : kRoundSegments;
        for (int k = 0; k < count; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / kRoundSegments;
            const glm::vec3 unit(rings[r].radius * std::cos(a), rings[r].y,
                                 rings[r].radius * std::sin(a));
            vertices.push_back(s.offset + s.size * unit);
        }
    }
    auto at = [&](size_t r, int k) {
        return base + start[r] + (rings[r].radius == 0.0f ? 0u : uint32_t(k % kRoundSegments));
    };
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a == b || b == c || a == c) return;
        indices.insert(indices.end(), {a, b, c});
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int k = 0; k < kRoundSegments; ++k) {
            triangle(at(r, k), at(r + 1, k), at(r + 1, k + 1));
            triangle(at(r, k), at(r + 1, k + 1), at(r, k + 1));
        }
    }
}

void AppendBox(const PrimitiveSolid& s, std::vector<glm::vec3>& vertices,
               std::vector<uint32_t>& indices) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 unit(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        vertices.push_back(s.offset + s.size * unit);
    }
    static const uint32_t kFaces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                           {1, 3, 7}, {1, 7, 5}, {0, 4, 6}, {0, 6, 2},
                                           {4, 5, 7}, {4, 7, 6}, {0, 2, 3}, {0, 3, 1}};
    for (const auto& f : kFaces)
        for (uint32_t k : f) indices.push_back(base + k);
}

void AppendPlane(const PrimitiveSolid& s, std::vector<glm::vec3>& vertices,
                 std::vector<uint32_t>& indices) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (glm::vec3 unit :
         {glm::vec3(-5, 0, -5), glm::vec3(-5, 0, 5), glm::vec3(5, 0, 5), glm::vec3(5, 0, -5)}) {
        vertices.push_back(s.offset + s.size * unit);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Half a sphere of radius 0.5 centred at `centreY`, from the pole `fromY`
// side to the equator (or the other way).
void AddCap(std::vector<Ring>& rings, float centreY, bool bottom) {
    for (int j = 0; j <= kSphereRings / 2; ++j) {
        const float t = static_cast<float>(j) / (kSphereRings / 2);
        const float phi = bottom ? -0.5f * kPi * (1.0f - t) : 0.5f * kPi * t;
        rings.push_back({j == (bottom ? 0 : kSphereRings / 2) ? 0.0f : 0.5f * std::cos(phi),
                         centreY + 0.5f * std::sin(phi)});
    }
}

}  // namespace

void AppendSolidTriangles(const PrimitiveSolid& solid, std::vector<glm::vec3>& vertices,
                          std::vector<uint32_t>& indices) {
    std::vector<Ring> rings;
    switch (solid.kind) {
        case SolidKind::Box:
            return AppendBox(solid, vertices, indices);
        case SolidKind::Plane:
            return AppendPlane(solid, vertices, indices);
        case SolidKind::Cylinder:
            rings = {{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}};
            break;
        case SolidKind::Sphere:
            AddCap(rings, 0.0f, true);
            rings.pop_back();  // the equator once
            AddCap(rings, 0.0f, false);
            break;
        case SolidKind::Capsule:
            AddCap(rings, -0.5f, true);
            AddCap(rings, 0.5f, false);
            break;
    }
    AppendTurned(rings, solid, vertices, indices);
}

}  // namespace ss
