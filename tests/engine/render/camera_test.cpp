// The camera follows the world's left-handed convention: looking along +Z,
// +X is on the right of the screen and +Y at the top; culling keeps what the
// camera can see.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/static_batch.h"

namespace ss {
namespace {

// Takes a world point through view and projection and divides by w, giving screen coordinates in
// -1 to 1 for visible points. The point must not lie in the camera's own plane, where w is 0.
glm::vec3 ToNdc(const Camera& camera, const glm::vec3& world) {
    const glm::vec4 clip = camera.Projection(16.0f / 9.0f) * camera.View() * glm::vec4(world, 1);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraTest, WorldAxesLandWhereTheScreenShowsThem) {
    Camera camera;
    // Standing 10 behind the origin and looking along +Z puts the origin at the centre of the
    // screen, so a point on an axis shows directly which way that axis goes.
    camera.position = {0, 0, -10};
    camera.forward = {0, 0, 1};
    EXPECT_GT(ToNdc(camera, {1, 0, 0}).x, 0.05f);  // right
    EXPECT_GT(ToNdc(camera, {0, 1, 0}).y, 0.05f);  // up
    EXPECT_NEAR(ToNdc(camera, {0, 0, 0}).x, 0.0f, 1e-5f);
    // Nearer points have smaller depth; the near and far planes map to -1, 1.
    EXPECT_LT(ToNdc(camera, {0, 0, -5}).z, ToNdc(camera, {0, 0, 50}).z);
    // Depths are measured from the camera, so the plane distances are added to its z of -10.
    EXPECT_NEAR(ToNdc(camera, {0, 0, -10 + camera.nearPlane}).z, -1.0f, 1e-3f);
    EXPECT_NEAR(ToNdc(camera, {0, 0, -10 + camera.farPlane}).z, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(camera.Right() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(camera.Up() - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST(CameraTest, LookingStraightDownStillHasAView) {
    Camera camera;
    camera.position = {0, 50, 0};
    // Looking along the world's vertical leaves no sideways direction to derive from the usual up
    // vector; a plain cross product would be zero and normalising it would give NaN.
    camera.forward = {0, -1, 0};
    const glm::mat4 view = camera.View();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_FALSE(std::isnan(view[c][r]));
    EXPECT_NEAR(ToNdc(camera, {0, 0, 0}).x, 0.0f, 1e-5f);
    camera.forward = {0, 0, 0};  // degenerate: falls back to +Z
    EXPECT_FALSE(std::isnan(camera.View()[0][0]));
}

TEST(FrustumTest, KeepsWhatTheCameraSees) {
    Camera camera;
    camera.position = {0, 2, 0};
    camera.farPlane = 100.0f;
    // Built from the same projection and view product that places points on the screen, so the far
    // plane must be set before this line.
    const Frustum frustum(camera.Projection(16.0f / 9.0f) * camera.View());
    // Boxes reach 1 to each side of the centre. The one at z = 100.5 therefore spans 99.5 to 101.5
    // and counts as visible, because part of it is nearer than the far plane at 100.
    const glm::vec3 half(1.0f);
    struct Case {
        const char* name;
        glm::vec3 centre;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", {0, 2, 10}, true},
        {"behind", {0, 2, -10}, false},
        {"far beyond the far plane", {0, 2, 150}, false},
        {"straddling the far plane", {0, 2, 100.5f}, true},
        {"far to the left", {-60, 2, 10}, false},
        {"touching the left edge", {-10.8f, 2, 10}, true},
        {"high above", {0, 60, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.Intersects({c.centre - half, c.centre + half}), c.visible) << c.name;
    // A default box is empty and must be culled rather than treated as a point at the origin.
    EXPECT_FALSE(frustum.Intersects(Aabb{}));
}

TEST(AabbTest, TransformedBoxHoldsEveryMovedCorner) {
    const Aabb box{{-1, -2, -3}, {1, 2, 3}};
    // Each call multiplies on the right, so a corner is scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {5, 0, 0});
    m = glm::rotate(m, 0.7f, glm::normalize(glm::vec3(1, 1, 0)));
    m = glm::scale(m, {2, 1, 0.5f});
    const Aabb moved = box.Transformed(m);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the sign on each axis: i = 5 gives (1, -2, 3).
        const glm::vec3 corner(i & 1 ? 1 : -1, i & 2 ? 2 : -2, i & 4 ? 3 : -3);
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1));
        // Checks that the new box contains the corners, within a small rounding margin; it does
        // not check how tight the box is.
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(p[a], moved.min[a] - 1e-4f);
            EXPECT_LE(p[a], moved.max[a] + 1e-4f);
        }
    }
    // Moving an empty box must not turn it into one with a size.
    EXPECT_TRUE(Aabb{}.Transformed(m).empty());
}

TEST(StaticBatchBuilderTest, MergesItemsByMaterialIntoWorldSpace) {
    // Both materials are default built, yet they must land in separate groups, so groups go by the
    // material's address and not by its contents.
    Material concrete, glass;
    StaticBatchBuilder builder;
    const MeshData box = primitives::Box();
    for (int i = 0; i < 100; ++i) {
        const glm::mat4 at =
            glm::scale(glm::translate(glm::mat4(1.0f), {i * 10.0f, 5, 0}), {6, 10 + i % 7, 6});
        builder.Add(box, at, i % 3 == 0 ? &glass : &concrete);
    }
    // Same material as the concrete boxes, but the shadow flag differs, which is enough to need a
    // third group.
    builder.Add(box, glm::mat4(1.0f), &concrete, /*castShadows=*/false);
    EXPECT_EQ(builder.itemCount(), 101u);
    ASSERT_EQ(builder.groups().size(), 3u);
    size_t vertices = 0;
    for (const auto& g : builder.groups()) vertices += g.data.vertices.size();
    EXPECT_EQ(vertices, 101u * box.vertices.size());
    // Groups keep the order of first use: i = 0 is glass, i = 1 concrete, and the box without
    // shadows came last.
    const auto& first = builder.groups()[0];
    EXPECT_EQ(first.material, &glass);
    // Glass takes every i divisible by 3 from 0 to 99, which is 34 boxes. The last stands at x =
    // 990 and is 6 wide, so its edge is at 993.
    EXPECT_EQ(first.data.vertices.size(), 34u * box.vertices.size());
    // In world space: the last glass building stands at x = 990.
    EXPECT_NEAR(first.data.Bounds().max.x, 993.0f, 1e-3f);
    EXPECT_FALSE(builder.groups()[2].castShadows);
}

TEST(StaticBatchBuilderTest, SplitsAGroupThatWouldGrowTooLarge) {
    Material m;
    StaticBatchBuilder builder;
    const MeshData sphere = primitives::Sphere(0.5f, 64, 64);  // 4225 vertices
    // The division rounds down to the number of whole spheres that fit in one group, so one more
    // has to open a second group.
    const size_t perGroup = StaticBatchBuilder::kMaxGroupVertices / sphere.vertices.size();
    for (size_t i = 0; i < perGroup + 1; ++i) builder.Add(sphere, glm::mat4(1.0f), &m);
    ASSERT_EQ(builder.groups().size(), 2u);
    // The extra sphere goes whole into the new group; a mesh is not divided between two.
    EXPECT_EQ(builder.groups()[1].data.vertices.size(), sphere.vertices.size());
    for (const auto& g : builder.groups())
        EXPECT_LE(g.data.vertices.size(), StaticBatchBuilder::kMaxGroupVertices);
}

}  // namespace
}  // namespace ss
