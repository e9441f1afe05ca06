/*
 * Bakes small hand-made geometries and checks the resulting meshes from outside, through tile
 * counts, nearest-point queries and paths. The first tests cover what is walkable and what
 * connects; the later ones cover settings, refusals, progress and cancelling. Most go through the
 * Bake helper, while those that need the error text or a progress object call NavMeshBuilder
 * directly. A failure comes back as a result with an error text, and the tests look for the part
 * of it that tells the user what to change.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_test_helpers.h"

namespace ss {
namespace {

using navtest::Bake;
using navtest::FloorWithHole;
using navtest::TestSettings;

// The search range for snapping a point to the mesh. It is kept small so that a point can't snap
// across the hole or to another level.
const glm::vec3 kProbe{0.3f, 0.5f, 0.3f};

TEST(NavMeshBuilder, FloorIsWalkableAndTheHoleIsNot) {
    auto mesh = Bake(FloorWithHole());
    ASSERT_TRUE(mesh);
    // 5 x 5 tiles of 6.4 m over 30 m; the middle one lies wholly in the hole.
    EXPECT_EQ(mesh->tileCount(), 24);
    // The count above is 5 x 5 - 1 = 24: the tile without any floor is left out and not stored
    // empty.
    NavQuery query(*mesh);
    struct Case {
        glm::vec3 point;
        bool onMesh;
    } cases[] = {
        {{-10, 0, 0}, true},   // beside the hole
        {{0, 0, 12}, true},    // beyond it
        {{0, 0, 0}, false},    // the hole's middle
        {{-4, 0, 7}, false},   // just inside the hole
        {{-10, 3, 0}, false},  // well above the floor
        {{20, 0, 0}, false},   // outside the floor
    };
    for (const Case& c : cases) {
        glm::vec3 nearest;
        // The range reaches less than the 3 m of the raised point and less than the 5 m from x =
        // 20 to the floor's edge at 15, so a hit there would mean a wrong mesh.
        const bool found = query.FindNearest(c.point, {0.5f, 1.0f, 0.5f}, &nearest);
        EXPECT_EQ(found, c.onMesh) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(NavMeshBuilder, PathAcrossTilesGoesAroundTheHole) {
    auto mesh = Bake(FloorWithHole());
    NavQuery query(*mesh);
    std::vector<glm::vec3> corners;
    // Starts as true so that the check below only passes if FindPath clears it.
    bool partial = true;
    ASSERT_TRUE(query.FindPath({-10, 0, 0}, {10, 0, 0}, kProbe, &corners, &partial));
    EXPECT_FALSE(partial);
    ASSERT_GE(corners.size(), 3u);  // start, at least one corner of the hole, end
    EXPECT_NEAR(corners.front().x, -10, 0.01f);
    EXPECT_NEAR(corners.back().x, 10, 0.01f);
    // Corners are the turning points of the path, so they must stay outside the hole or on its
    // edge; the strict comparison lets the edge pass.
    for (const glm::vec3& c : corners) {
        EXPECT_FALSE(std::abs(c.x) < navtest::kHoleHalfX && std::abs(c.z) < navtest::kHoleHalfZ)
            << "corner inside the hole at " << c.x << "," << c.z;
    }
}

TEST(NavMeshBuilder, StepsUpToTheClimbHeightConnect) {
    // A platform beside a floor: reachable when its edge is a step the agent
    // can climb (0.9 m), cut off when it is higher.
    struct Case {
        float height;
        bool reachable;
    } cases[] = {{0.3f, true}, {0.8f, true}, {1.5f, false}};
    for (const Case& c : cases) {
        NavGeometry g;
        // The floor spans x from -5 to 5 and the platform starts at x = 5, so the two share an
        // edge. The box is centred at half its height, which puts its base on the floor and its
        // top at c.height.
        g.AddQuad({0, 0, 0}, 10, 10);
        g.AddBox({10, c.height / 2, 0}, {5, c.height / 2, 5});
        auto mesh = Bake(g);
        ASSERT_TRUE(mesh);
        NavQuery query(*mesh);
        std::vector<glm::vec3> corners;
        bool partial = false;
        const glm::vec3 top(11, c.height, 0);
        // The top must be walkable in itself, or a missing path would say nothing about the step.
        ASSERT_TRUE(query.FindNearest(top, kProbe, nullptr)) << "platform top " << c.height;
        // FindPath succeeds even for the 1.5 m step, because it then leads as near as it can. Only
        // the partial flag tells that the top was not reached.
        ASSERT_TRUE(query.FindPath({-3, 0, 0}, top, kProbe, &corners, &partial));
        EXPECT_EQ(!partial, c.reachable) << "step of " << c.height << " m";
    }
}

TEST(NavMeshBuilder, ResultDoesNotDependOnThreadCount) {
    NavBakeSettings one = TestSettings();
    one.threads = 1;
    NavBakeSettings many = TestSettings();
    many.threads = 8;
    auto a = Bake(FloorWithHole(), one);
    auto b = Bake(FloorWithHole(), many);
    ASSERT_TRUE(a && b);
    // Comparing the encoded bytes is stricter than comparing counts or paths: any difference in
    // the stored data shows.
    EXPECT_EQ(NavMeshFile::Encode(*a), NavMeshFile::Encode(*b));
}

TEST(NavMeshBuilder, BadSettingsAreNamed) {
    struct Case {
        // Each change spoils one field of otherwise good settings, so the error can only be about
        // that field. NAN is included because it fails every ordered comparison and so slips past
        // a plain "<= 0" test. Detour polygons hold at most 6 vertices, which makes 7 the first
        // bad value.
        void (*change)(NavBakeSettings&);
        const char* field;
    } cases[] = {
        {[](NavBakeSettings& s) { s.cellSize = 0; }, "cellSize"},
        {[](NavBakeSettings& s) { s.cellHeight = -1; }, "cellHeight"},
        {[](NavBakeSettings& s) { s.agentHeight = 0; }, "agentHeight"},
        {[](NavBakeSettings& s) { s.agentRadius = NAN; }, "agentRadius"},
        {[](NavBakeSettings& s) { s.agentMaxSlope = 90; }, "agentMaxSlope"},
        {[](NavBakeSettings& s) { s.tileSize = 4; }, "tileSize"},
        {[](NavBakeSettings& s) { s.vertsPerPoly = 7; }, "vertsPerPoly"},
        {[](NavBakeSettings& s) { s.threads = -1; }, "threads"},
    };
    for (const Case& c : cases) {
        NavBakeSettings s = TestSettings();
        c.change(s);
        NavBakeProgress progress;
        NavMeshResult r = NavMeshBuilder(s).Bake(FloorWithHole(), &progress);
        EXPECT_FALSE(r.ok());
        // The quotes are part of the search, so the field's full name must appear.
        EXPECT_NE(r.error.find(std::string("'") + c.field + "'"), std::string::npos) << r.error;
        // Anyone waiting for the progress to reach 1 would otherwise wait forever after a failure.
        EXPECT_EQ(progress.value(), 1.0f) << "a failed bake still ends";
    }
}

TEST(NavMeshBuilder, RefusesWhatItCannotBake) {
    NavBakeSettings s = TestSettings();
    NavMeshResult empty = NavMeshBuilder(s).Bake(NavGeometry{});
    EXPECT_FALSE(empty.ok());
    EXPECT_NE(empty.error.find("no geometry"), std::string::npos) << empty.error;

    NavGeometry huge;
    // 5000 / 6.4 = 781.25, rounded up to 782 a side, or 611,524 tiles. The error has to name
    // tileSize, the setting that brings this number down.
    huge.AddQuad({0, 0, 0}, 5000, 5000);  // 782 x 782 tiles of 6.4 m
    NavMeshResult tooLarge = NavMeshBuilder(s).Bake(huge);
    EXPECT_FALSE(tooLarge.ok());
    EXPECT_NE(tooLarge.error.find("tileSize"), std::string::npos) << tooLarge.error;
}

TEST(NavMeshBuilder, NothingWalkableGivesAnEmptyMesh) {
    NavGeometry wall;
    // Two triangles form an upright wall in the plane z = 0. Unlike having no geometry at all,
    // this is valid input, so the bake succeeds with zero tiles.
    wall.AddTriangles({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 1, 2, 0, 2, 3});
    auto mesh = Bake(wall);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->tileCount(), 0);
}

TEST(NavMeshBuilder, ProgressEndsAtOneAndCancelStopsTheBake) {
    NavBakeProgress done;
    EXPECT_EQ(done.value(), 0.0f);
    ASSERT_TRUE(NavMeshBuilder(TestSettings()).Bake(FloorWithHole(), &done).ok());
    EXPECT_EQ(done.value(), 1.0f);

    NavBakeProgress cancelled;
    // Cancelled before the bake starts, so Bake must honour a request that is already there and
    // not reset it.
    cancelled.Cancel();
    NavMeshResult r = NavMeshBuilder(TestSettings()).Bake(FloorWithHole(), &cancelled);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("cancelled"), std::string::npos) << r.error;
}

TEST(NavGeometry, RejectsBadIndicesWhole) {
    NavGeometry g;
    // Index 3 is one past the last of three vertices; the next call passes two indices, which is
    // no whole triangle. Both must leave nothing behind, so the vertices are counted too.
    EXPECT_FALSE(g.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
    EXPECT_FALSE(g.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(g.vertexCount(), 0);
    // This winding makes the normal point up, along +y.
    EXPECT_TRUE(g.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1}));
    EXPECT_EQ(g.triangleCount(), 1);
}

}  // namespace
}  // namespace ss
