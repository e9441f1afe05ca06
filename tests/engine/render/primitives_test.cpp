// The generated primitives are closed where they should be, face outwards
// (a wrong winding would be culled away on screen) and have their stated sizes.
#include "engine/render/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_data.h"

namespace ss {
namespace {

// Signed volume by the divergence theorem: positive only when every
// triangle faces out, and equal to the solid's volume when it is closed.
double SignedVolume(const MeshData& m) {
    // The sum is kept in double, and the float positions are widened before they are multiplied,
    // so rounding over many small triangles stays well below the tolerances of the tests.
    double v = 0.0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty mesh. An empty mesh
    // gives 0.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a = m.vertices[m.indices[i]].position;
        const glm::dvec3 b = m.vertices[m.indices[i + 1]].position;
        const glm::dvec3 c = m.vertices[m.indices[i + 2]].position;
        // This is the signed volume of the tetrahedron from the origin to the triangle. Reversing
        // the winding flips its sign, so parts outside the solid cancel out when the surface is
        // closed.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Half the length of the cross product is a triangle's area whichever way it is wound. This suits
// the open plane, for which a signed volume says nothing.
double Area(const MeshData& m) {
    double area = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a = m.vertices[m.indices[i]].position;
        const glm::dvec3 b = m.vertices[m.indices[i + 1]].position;
        const glm::dvec3 c = m.vertices[m.indices[i + 2]].position;
        area += glm::length(glm::cross(b - a, c - a)) * 0.5;
    }
    return area;
}

// The mesh is built through a function, so generation runs inside the loop under the case's trace
// name. The tolerance is relative: the check multiplies it by the volume.
struct PrimitiveCase {
    const char* name;
    std::function<MeshData()> make;
    glm::vec3 size;
    double volume;  // 0 for open meshes
    double tolerance;
};

TEST(PrimitivesTest, ClosedOutwardAndSized) {
    const double pi = glm::pi<double>();
    // The capsule's total height of 2 includes both caps of radius 0.5, leaving a cylinder of
    // length 1: pi * 0.25 plus one full sphere. Round shapes get 1% because flat facets only
    // approximate the curve; the box has to be nearly exact.
    const PrimitiveCase cases[] = {
        {"box",
         [] {
             return primitives::Box({2, 3, 4});
         },
         {2, 3, 4},
         24.0,
         1e-4},
        {"sphere", [] { return primitives::Sphere(0.5f, 48, 32); }, {1, 1, 1}, pi / 6.0, 0.01},
        {"cylinder",
         [] { return primitives::Cylinder(0.5f, 2.0f, 64); },
         {1, 2, 1},
         pi * 0.5,
         0.01},
        {"capsule",
         [] { return primitives::Capsule(0.5f, 2.0f, 48, 32); },
         {1, 2, 1},
         pi * 0.25 + 4.0 / 3.0 * pi * 0.125,
         0.01},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = c.make();
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Fatal, because the loops below use these indices without a check and a bad one would
        // read past the vertices.
        for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        for (const Vertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Each face agrees with the normals of its corners.
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vertex& a = mesh.vertices[mesh.indices[i]];
            const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            const Vertex& d = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // The face vector is not normalised, since its sign is what matters. A triangle with
            // no area gives 0 and fails as well.
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
        }
        const Aabb bounds = mesh.Bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds.max[axis] - bounds.min[axis], c.size[axis], 1e-4f);
            EXPECT_NEAR(bounds.center()[axis], 0.0f, 1e-4f);
        }
        EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance);
    }
}

TEST(PrimitivesTest, PlaneFacesUpAndCoversItsArea) {
    // Three cells along each side make 9 cells of two triangles, hence 18, and 10 x 4 gives the
    // area of 40.
    const MeshData plane = primitives::Plane(10.0f, 4.0f, 3);
    EXPECT_EQ(plane.triangleCount(), 18u);
    EXPECT_NEAR(Area(plane), 40.0, 1e-3);
    for (size_t i = 0; i < plane.indices.size(); i += 3) {
        const glm::vec3 a = plane.vertices[plane.indices[i]].position;
        const glm::vec3 b = plane.vertices[plane.indices[i + 1]].position;
        const glm::vec3 c = plane.vertices[plane.indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

TEST(PrimitivesTest, CapsuleShorterThanItsWidthBecomesASphere) {
    // Height 0.2 is less than the two caps together, which would leave the middle part at -0.8. It
    // has to become 0, so the height is the diameter, 1.0.
    const MeshData capsule = primitives::Capsule(0.5f, 0.2f, 32, 16);
    const Aabb bounds = capsule.Bounds();
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 1.0f, 1e-4f);
    EXPECT_GT(SignedVolume(capsule), 0.0);
}

TEST(PrimitivesTest, AppendMovesGeometryAndKeepsMirroredFacesOutward) {
    const MeshData box = primitives::Box();
    // The determinants are 1, 2, -1 and 6. The last has two negative factors that cancel, so the
    // winding must be flipped by the sign of the determinant, not whenever a factor is negative.
    const glm::mat4 cases[] = {
        glm::mat4(1.0f),
        glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {2, 1, 1}),
        glm::scale(glm::mat4(1.0f), {-1, 1, 1}),  // mirrored
        glm::scale(glm::mat4(1.0f), {-2, -3, 1}),
    };
    for (const glm::mat4& m : cases) {
        MeshData merged;
        merged.Append(box, m);
        // The default box has volume 1, so the merged volume is the determinant's size. It is
        // compared as a positive number: a mirrored box whose triangles were not reversed would
        // give -1.
        const double expected = std::abs(glm::determinant(glm::mat3(m)));
        // Volume is translation-independent only for closed meshes.
        EXPECT_NEAR(SignedVolume(merged), expected, 1e-4);
        for (const Vertex& v : merged.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    MeshData two;
    two.Append(box, glm::mat4(1.0f));
    two.Append(box, glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    EXPECT_EQ(two.vertices.size(), 48u);
    // A box has 24 vertices and 36 indices, so entry 36 is the second box's first index and must
    // be shifted past the first box's vertices.
    EXPECT_EQ(two.indices[36], 24u + box.indices[0]);
    EXPECT_NEAR(two.Bounds().max.x, 10.5f, 1e-5f);
}

TEST(PrimitivesTest, AppendKeepsNormalsPerpendicularUnderUnevenScale) {
    // A sphere stretched 4 times along X is an ellipsoid whose true normal at
    // p is (x / 16, y, z); merely rotating the normals would light a
    // stretched building wrongly.
    MeshData ellipsoid;
    ellipsoid.Append(primitives::Sphere(0.5f, 16, 8), glm::scale(glm::mat4(1.0f), {4, 1, 1}));
    for (const Vertex& v : ellipsoid.vertices) {
        const glm::vec3 expected =
            glm::normalize(glm::vec3(v.position.x / 16.0f, v.position.y, v.position.z));
        // The point (0.354, 0.354, 0) on the sphere moves to (1.414, 0.354, 0), where the true
        // normal is about 14 degrees from Y. A normal left as it was would still be at 45 degrees
        // and fail.
        EXPECT_GT(glm::dot(v.normal, expected), 0.9999f) << v.position.x << "," << v.position.y;
    }
}

}  // namespace
}  // namespace ss
