// Sphere overlap and ray queries.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/triangle_mesh.h"
#include "tests/engine/physics/physics_test_world.h"

namespace ss {
namespace {

using test::AddBody;

// A flat square at y = 0 made of two triangles that share the diagonal from corner 0 to corner 2.
// Both are wound alike, so the cross product of their edges points to +Y.
std::shared_ptr<TriangleMesh> Quad(float half) {
    return TriangleMesh::Create(
        {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}},
        {0, 2, 1, 0, 3, 2});
}

// Counts entries instead of testing for presence, so a collider reported twice is noticed.
size_t CountUser(const std::vector<OverlapHit>& hits, uint64_t user) {
    return static_cast<size_t>(std::count_if(
        hits.begin(), hits.end(), [&](const OverlapHit& h) { return h.userId == user; }));
}

TEST(PhysicsQueries, OverlapReturnsOneEntryPerCollider) {
    PhysicsWorld world(glm::vec3(0.0f));
    // A tank-like body with two colliders inside the radius, one outside.
    BodyDesc tankDesc;
    tankDesc.position = {3, 0, 0};
    const BodyId tank = world.CreateBody(tankDesc);
    // The body stands at x = 3, so the parts are centred at 3, 4.5 and 33. The first two lie
    // within 5.5 of the origin, which gives two entries for one body.
    for (float x : {0.0f, 1.5f, 30.0f}) {
        ColliderDesc part;
        part.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
        part.center = {x, 0, 0};
        part.userId = 1;
        world.AddCollider(tank, part);
    }
    AddBody(world, BodyType::Static, {-4, 0, 0}, ShapeDesc::Sphere(1.0f), false, 2);  // inside
    // Its nearest point is 6.4 - 1 = 5.4 from the origin, just inside the radius of 5.5. The next
    // sphere's is 6.2, just outside.
    AddBody(world, BodyType::Static, {0, 0, 6.4f}, ShapeDesc::Sphere(1.0f), false,
            3);  // touches the rim
    AddBody(world, BodyType::Static, {0, 0, 7.2f}, ShapeDesc::Sphere(1.0f), false, 4);  // outside
    AddBody(world, BodyType::Kinematic, {0, 2, 0}, ShapeDesc::Capsule(0.5f, 2), true,
            5);  // trigger
    // This box reaches from 0 to 2 on each axis and so touches the query's centre; being disabled
    // is all that keeps it out of the result.
    const auto off =
        AddBody(world, BodyType::Static, {1, 1, 1}, ShapeDesc::Box({1, 1, 1}), false, 6);
    world.SetEnabled(off.collider, false);
    // The quad spans 10 to each side, so it covers the point straight below the origin, and its
    // distance there is exactly 5.5.
    AddBody(world, BodyType::Static, {0, -5.5f, 4}, ShapeDesc::Mesh(Quad(10)), false,
            7);  // floor below

    std::vector<OverlapHit> hits;
    world.OverlapSphere({0, 0, 0}, 5.5f, hits);
    EXPECT_EQ(CountUser(hits, 1), 2u);
    EXPECT_EQ(CountUser(hits, 2), 1u);
    EXPECT_EQ(CountUser(hits, 3), 1u);
    EXPECT_EQ(CountUser(hits, 4), 0u);
    EXPECT_EQ(CountUser(hits, 5), 1u);
    EXPECT_EQ(CountUser(hits, 6), 0u);
    EXPECT_EQ(CountUser(hits, 7), 1u);  // the quad's plane is 5.5 below: touching
    // The entries come ordered by collider id, which gives callers a stable order.
    EXPECT_TRUE(std::is_sorted(
        hits.begin(), hits.end(),
        [](const OverlapHit& a, const OverlapHit& b) { return a.collider < b.collider; }));
    for (const OverlapHit& h : hits) {
        if (h.userId == 1) {
            EXPECT_EQ(h.body, tank);
        }
    }

    // The same vector is passed again, and the trigger found before must be gone: a query replaces
    // the old contents.
    world.OverlapSphere({0, 0, 0}, 5.5f, hits, /*includeTriggers=*/false);
    EXPECT_EQ(CountUser(hits, 5), 0u);
    // A radius 0.1 smaller no longer reaches the quad's plane.
    world.OverlapSphere({0, 0, 0}, 5.4f, hits);
    EXPECT_EQ(CountUser(hits, 7), 0u);
}

TEST(PhysicsQueries, RaycastFindsNearestSolid) {
    PhysicsWorld world(glm::vec3(0.0f));
    AddBody(world, BodyType::Static, {5, 0, 0}, ShapeDesc::Box({1, 1, 1}), true,
            1);  // trigger first
    AddBody(world, BodyType::Static, {10, 0, 0}, ShapeDesc::Box({1, 1, 1}), false, 2);
    AddBody(world, BodyType::Static, {20, 0, 0}, ShapeDesc::Box({1, 1, 1}), false, 3);
    BodyDesc d;
    d.position = {15, 0, 0};
    const BodyId compound = world.CreateBody(d);
    ColliderDesc up, down;
    // The spheres sit 2 above and 2 below the body's origin, so a vertical ray through x = 15
    // meets a different one first from each end.
    up.shape = down.shape = ShapeDesc::Sphere(0.5f);
    up.center = {0, 2, 0};
    up.userId = 41;
    down.center = {0, -2, 0};
    down.userId = 42;
    world.AddCollider(compound, up);
    world.AddCollider(compound, down);

    RayHit hit;
    // The second argument is the ray's end point. By default a ray passes through triggers,
    // whereas OverlapSphere reports them unless told not to, so the box at x = 5 is skipped and
    // the near face at 10 - 1 = 9 is hit.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {30, 0, 0}, hit));
    EXPECT_EQ(hit.userId, 2u);
    EXPECT_NEAR(hit.point.x, 9.0f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);

    QueryOptions withTriggers;
    withTriggers.includeTriggers = true;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {30, 0, 0}, hit, withTriggers));
    EXPECT_EQ(hit.userId, 1u);

    ASSERT_TRUE(world.Raycast({15, 10, 0}, {15, -10, 0}, hit));
    EXPECT_EQ(hit.userId, 41u);
    ASSERT_TRUE(world.Raycast({15, -10, 0}, {15, 10, 0}, hit));
    EXPECT_EQ(hit.userId, 42u);
    EXPECT_EQ(hit.body, compound);

    QueryOptions ignoring;
    ignoring.ignoreBody = compound;
    // Ignoring a body drops both of its colliders, and nothing else stands at x = 15.
    EXPECT_FALSE(world.Raycast({15, -10, 0}, {15, 10, 0}, hit, ignoring));
    // Passes above everything: the highest shape ends at y = 2.5.
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {30, 5, 0}, hit));
}

// The camera's query: a fat ray that only fixed geometry stops.
TEST(PhysicsQueries, StaticSphereCastStopsAtFixedGeometryOnly) {
    PhysicsWorld world(glm::vec3(0.0f));
    AddBody(world, BodyType::Dynamic, {4, 0, 0}, ShapeDesc::Box({1, 1, 1}), false, 1);
    AddBody(world, BodyType::Kinematic, {6, 0, 0}, ShapeDesc::Box({1, 1, 1}), false, 2);
    AddBody(world, BodyType::Static, {8, 0, 0}, ShapeDesc::Box({1, 1, 1}), true, 3);  // trigger
    AddBody(world, BodyType::Static, {12, 0, 0}, ShapeDesc::Box({1, 1, 1}), false, 4);
    // A building as the districts make them: a static triangle mesh.
    AddBody(world, BodyType::Static, {0, 3, 0}, ShapeDesc::Mesh(Quad(5)), false, 5);
    QueryOptions fixed;
    fixed.staticOnly = true;

    RayHit hit;
    ASSERT_TRUE(world.SphereCast({0, 0, 0}, {20, 0, 0}, 0.5f, hit, fixed));
    EXPECT_EQ(hit.userId, 4u);
    EXPECT_NEAR(hit.point.x, 10.5f, 0.02f) << "the sphere's centre stops a radius short";
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
    EXPECT_NEAR(hit.fraction, 10.5f / 20.0f, 0.002f);
    // Without the filter the dynamic box comes first.
    ASSERT_TRUE(world.SphereCast({0, 0, 0}, {20, 0, 0}, 0.5f, hit));
    EXPECT_EQ(hit.userId, 1u);
    // A plain ray passes 1 m under the mesh's edge; a sphere of 1.2 m meets
    // the edge where it comes within its radius (0.66 m before the edge).
    EXPECT_FALSE(world.Raycast({-4, 2, -10}, {-4, 2, 0}, hit, fixed));
    ASSERT_TRUE(world.SphereCast({-4, 2, -10}, {-4, 2, 0}, 1.2f, hit, fixed));
    EXPECT_EQ(hit.userId, 5u);
    EXPECT_NEAR(hit.point.z, -5.663f, 0.03f);
    // Up into the mesh from below.
    ASSERT_TRUE(world.SphereCast({-2, 0, 0}, {-2, 6, 0}, 0.5f, hit, fixed));
    EXPECT_EQ(hit.userId, 5u);
    EXPECT_NEAR(hit.point.y, 2.5f, 0.02f);
    // Starting inside something hits at once, where it started.
    ASSERT_TRUE(world.SphereCast({12, 0, 0}, {20, 0, 0}, 0.5f, hit, fixed));
    EXPECT_EQ(hit.userId, 4u);
    EXPECT_EQ(hit.fraction, 0.0f);
    EXPECT_EQ(hit.point, glm::vec3(12, 0, 0));
    ASSERT_TRUE(world.SphereCast({10.8f, 0, 0}, {10.8f, 0, 8}, 0.5f, hit, fixed))
        << "touching the face counts as inside";
    EXPECT_EQ(hit.fraction, 0.0f);
    // A clear path, and a zero-length one, hit nothing.
    EXPECT_FALSE(world.SphereCast({0, -5, 0}, {20, -5, 0}, 0.5f, hit, fixed));
    EXPECT_FALSE(world.SphereCast({0, -5, 0}, {0, -5, 0}, 0.5f, hit, fixed));
}

TEST(PhysicsQueries, BrokenMeshIsRefusedWithAReason) {
    std::string error;
    // Two vertices allow indices 0 and 1, so the third entry, position 2 with value 2, is out of
    // range, and the message names both.
    EXPECT_EQ(TriangleMesh::Create({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, &error), nullptr);
    EXPECT_NE(error.find("index 2 is 2"), std::string::npos) << error;
    EXPECT_EQ(TriangleMesh::Create({{0, 0, 0}}, {0, 0}, &error), nullptr);
    EXPECT_NE(error.find("multiple of 3"), std::string::npos) << error;
    PhysicsWorld world;
    BodyDesc d;
    d.type = BodyType::Static;
    const BodyId b = world.CreateBody(d);
    ColliderDesc bad;
    // A box with a zero half extent has no volume. AddCollider refuses it by returning the none
    // id, as it does for a mesh shape without a mesh.
    bad.shape = ShapeDesc::Box({1, 0, 1});
    EXPECT_TRUE(world.AddCollider(b, bad).IsNone());
    bad.shape = ShapeDesc::Mesh(nullptr);
    EXPECT_TRUE(world.AddCollider(b, bad).IsNone());
}

}  // namespace
}  // namespace ss
